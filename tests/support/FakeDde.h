// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/DdeTransport.h"
#include "platform/exec/ProgramLauncher.h"

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A transport and a launcher that write what is done with them into one shared log, and that
// answer from a script: at once, or when the test says.
namespace fakes {

using CallLog = std::vector<std::string>;

// Answers held back until the test lets them go, in the order they were asked for.
class HeldAnswers {
public:
    bool hold = false; // when false, every answer is given at once

    void give(QObject *context, std::function<void()> answer)
    {
        if (!hold) {
            answer();
            return;
        }
        m_held.push_back({context, std::move(answer)});
    }
    std::size_t held() const { return m_held.size(); }
    // Gives the oldest held answer, unless its asker has gone; returns false when none is held.
    bool releaseOne()
    {
        if (m_held.empty())
            return false;
        Held next = std::move(m_held.front());
        m_held.pop_front();
        if (next.context)
            next.answer();
        return true;
    }

private:
    struct Held {
        QPointer<QObject> context;
        std::function<void()> answer;
    };
    std::deque<Held> m_held;
};

// Shows data bytes readably: printable ASCII as is, everything else as \xNN.
inline std::string printable(const QByteArray &data)
{
    std::string text;
    for (const char c : data) {
        if (c >= 0x20 && c < 0x7f) {
            text += c;
        } else {
            static const char Hex[] = "0123456789abcdef";
            const auto byte = static_cast<unsigned char>(c);
            text += "\\x";
            text += Hex[byte >> 4];
            text += Hex[byte & 0xf];
        }
    }
    return text;
}

class FakeConversation final : public platform::DdeConversation {
public:
    FakeConversation(CallLog &log, quint32 format, bool accepts)
        : m_log(log)
        , m_format(format)
        , m_accepts(accepts)
    {
    }
    ~FakeConversation() override { m_log.push_back("end"); }
    quint32 dataFormat() const override { return m_format; }
    bool execute(const QByteArray &data, quint32 format) override
    {
        m_log.push_back("execute(" + printable(data) + ", " + std::to_string(format) + ")");
        return m_accepts;
    }

private:
    CallLog &m_log;
    quint32 m_format;
    bool m_accepts;
};

class FakeTransport final : public platform::DdeTransport {
public:
    explicit FakeTransport(CallLog &log)
        : m_log(log)
    {
    }
    // What the next connects answer, in turn: a data format, or nothing for "no server".
    // Once the script is used up, every connect finds no server.
    std::deque<std::optional<quint32>> answers;
    bool executesAccepted = true;
    HeldAnswers pending;

    void connect(const QString &service, const QString &topic, QObject *context,
                 Connected done) override
    {
        m_log.push_back("connect(" + service.toStdString() + ", " + topic.toStdString() + ")");
        std::optional<quint32> answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        pending.give(context, [this, answer, done = std::move(done)] {
            if (!answer)
                done(nullptr);
            else
                done(std::make_unique<FakeConversation>(m_log, *answer, executesAccepted));
        });
    }

private:
    CallLog &m_log;
};

class FakeLauncher final : public platform::ProgramLauncher {
public:
    explicit FakeLauncher(CallLog &log)
        : m_log(log)
    {
    }
    unsigned result = platform::WinExecStarted;
    // Readiness: when held, the started program is "not ready yet" until released.
    HeldAnswers pending;

    void winExec(std::string_view commandLine, int showCommand, QObject *context,
                 Done done) override
    {
        m_log.push_back("winExec(" + std::string(commandLine) + ", " + std::to_string(showCommand)
                        + ")");
        pending.give(context, [answer = result, done = std::move(done)] { done(answer); });
    }

private:
    CallLog &m_log;
};

} // namespace fakes
