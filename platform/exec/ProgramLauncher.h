// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/exec/ShowCommand.h"

#include <QObject>

#include <functional>
#include <string_view>

namespace platform {

// What winExec returns when the program could not be started. Any value above 31 means it
// started; the value carries nothing else.
inline constexpr unsigned WinExecOutOfResources = 0; // the system could not start a process
inline constexpr unsigned WinExecFileNotFound = 2;
inline constexpr unsigned WinExecPathNotFound = 3;
inline constexpr unsigned WinExecAccessDenied = 5; // found, but not executable by us
inline constexpr unsigned WinExecOutOfMemory = 8;
inline constexpr unsigned WinExecBadFormat = 11;      // found, but the system cannot run it
inline constexpr unsigned WinExecGeneralFailure = 31; // any other failure
inline constexpr unsigned WinExecStarted = 33;

// Starts programs from a command line in the old platform's notation; tests put their own in
// place.
class ProgramLauncher {
public:
    // Receives what winExec gives: a value above 31 when the program started, otherwise one of
    // the error values above.
    using Done = std::function<void(unsigned result)>;

    virtual ~ProgramLauncher() = default;
    // Starts the program that `commandLine` names, asking it to show itself as `showCommand`
    // says, and calls `done` with the result once a conversation with the program may follow
    // (see the launcher for when that is). Never waits: `done` comes from the event loop, or
    // before winExec returns when there is nothing to wait for. It is never called once
    // `context` has been destroyed.
    virtual void winExec(std::string_view commandLine, int showCommand, QObject *context,
                         Done done) = 0;
};

} // namespace platform
