// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/DdeTransport.h"
#include "platform/dde/TDdeClientConv.h"
#include "platform/exec/ProgramLauncher.h"

#include <QObject>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

// The launcher's, the transport's and the conversation's answers, for tests that want them
// before going on: each runs the event loop until the answer has come, or at most `deadline`.
namespace await {

using namespace std::chrono_literals;

// The start's result; nothing when it did not come in time.
inline std::optional<unsigned> winExec(platform::ProgramLauncher &launcher,
                                       std::string_view commandLine, int showCommand,
                                       std::chrono::milliseconds deadline = 10s)
{
    QObject context;
    std::optional<unsigned> result;
    launcher.winExec(commandLine, showCommand, &context, [&](unsigned r) { result = r; });
    if (!result)
        (void)QTest::qWaitFor([&] { return result.has_value(); },
                              static_cast<int>(deadline.count()));
    return result;
}

inline std::unique_ptr<platform::DdeConversation> connect(platform::DdeTransport &transport,
                                                          const QString &service,
                                                          const QString &topic,
                                                          std::chrono::milliseconds deadline = 10s)
{
    QObject context;
    bool answered = false;
    std::unique_ptr<platform::DdeConversation> conversation;
    transport.connect(service, topic, &context, [&](std::unique_ptr<platform::DdeConversation> c) {
        conversation = std::move(c);
        answered = true;
    });
    if (!answered)
        (void)QTest::qWaitFor([&] { return answered; }, static_cast<int>(deadline.count()));
    return conversation;
}

inline std::optional<bool> openLink(platform::TDdeClientConv &conversation,
                                    std::chrono::milliseconds deadline = 10s)
{
    std::optional<bool> opened;
    conversation.openLink([&](bool o) { opened = o; });
    if (!opened)
        (void)QTest::qWaitFor([&] { return opened.has_value(); },
                              static_cast<int>(deadline.count()));
    return opened;
}

} // namespace await
