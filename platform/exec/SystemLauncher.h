// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/exec/ProgramLauncher.h"
#include "platform/exec/ProgramPath.h"

#include <chrono>

namespace platform {

// Starts programs as processes of their own, never through a shell.
//
// The command line is read by programCandidates; the first reading whose program name
// resolves (resolveProgram) is started with that reading's arguments (splitArguments), with
// argv[0] set to the resolved path and the show command in ShowCommandVariable. When no reading
// resolves, the error of the last one is returned. The program runs detached in a session of
// its own; it is never waited for as a child and never ended by us.
//
// When it has started, winExec returns as soon as the program (or a process it started) owns a
// well-known name on the session bus, or has exited, or after `readyTimeout`, whichever is
// first, so that a conversation can follow right away. Without a session bus, or without an
// application object, it returns once the program has started.
class SystemLauncher final : public ProgramLauncher {
public:
    explicit SystemLauncher(DriveLayout layout = installedDriveLayout(),
                            std::chrono::milliseconds readyTimeout = std::chrono::seconds(5));

    unsigned winExec(std::string_view commandLine, int showCommand) override;

private:
    DriveLayout m_layout;
    std::chrono::milliseconds m_readyTimeout;
};

} // namespace platform
