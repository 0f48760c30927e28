// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/DdeTransport.h"
#include "platform/exec/ProgramLauncher.h"

#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A transport and a launcher that write what is done with them into one shared log, and that
// answer from a script.
namespace fakes {

using CallLog = std::vector<std::string>;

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

    std::unique_ptr<platform::DdeConversation> connect(const QString &service,
                                                       const QString &topic) override
    {
        m_log.push_back("connect(" + service.toStdString() + ", " + topic.toStdString() + ")");
        std::optional<quint32> answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (!answer)
            return nullptr;
        return std::make_unique<FakeConversation>(m_log, *answer, executesAccepted);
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

    unsigned winExec(std::string_view commandLine, int showCommand) override
    {
        m_log.push_back("winExec(" + std::string(commandLine) + ", " + std::to_string(showCommand) + ")");
        return result;
    }

private:
    CallLog &m_log;
};

} // namespace fakes
