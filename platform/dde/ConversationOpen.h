// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The open of the client conversation component, step by step, in plain C++: the Linux
// component runs it over its transport and launcher, the Windows one over DDEML and the
// system's program start.

namespace platform {

// What an open asks of the system. Each step calls its `done` once, before it returns or
// later; a component that abandons an open (a close meanwhile) stops passing the answers on,
// and the open then goes no further.
struct ConversationOpenSteps {
    // Asks the server of the component's service and topic; `done` gets whether a conversation
    // came about.
    std::function<void(std::function<void(bool connected)> done)> connect;
    // Runs `commandLine` with SW_SHOWMINNOACTIVE; `done` gets WinExec's result once the server
    // may be asked.
    std::function<void(const std::string &commandLine, std::function<void(unsigned result)> done)>
        startMinimised;
};

// The open after its first checks (no conversation open, a name given): connects; when no
// server answers and `service` or `serviceApplication` is not empty, starts
// `serviceApplication` (or, when that is empty, `service` + " " + `topic`) minimised and, if
// that started (above 31), connects once more, at once: no pause, no third attempt. `done` gets
// whether the last connect made a conversation.
void openConversation(const ConversationOpenSteps &steps, std::string_view serviceApplication,
                      std::string_view service, std::string_view topic,
                      std::function<void(bool opened)> done);

} // namespace platform
