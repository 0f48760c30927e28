// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/exec/ProgramLauncher.h"
#include "platform/exec/ProgramPath.h"
#include "platform/exec/ReadinessProbe.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class LaunchWatch;

// Starts programs as processes of their own, never through a shell.
//
// The command line is read by programCandidates; the first reading whose program name
// resolves (resolveProgram) is started with that reading's arguments (splitArguments), with
// argv[0] set to the resolved path and the show command in ShowCommandVariable. When no reading
// resolves, the error of the last one is returned. The program runs in a session of its own,
// with only the standard streams open, the default action for every signal and none blocked;
// it is never ended by us, and reaped when it exits.
//
// When it has started, `done` comes as soon as `readiness` sees the program (or a process it
// started) own a well-known name on the session bus, or the program has exited, or after
// `readyTimeout`, whichever is first, so that a conversation can follow right away. When
// `readyService` (a bus name) has an owner at the moment of the start, there is nothing to wait
// for and `done` comes at once. With no probe, or one that cannot arm (no session bus),
// `done` comes once the program has started. The wait is one of the event loop's: nothing
// blocks meanwhile. Needs an application object; the probe must outlive the launcher.
class SystemLauncher final : public ProgramLauncher {
public:
    explicit SystemLauncher(DriveLayout layout = installedDriveLayout(),
                            ReadinessProbe *readiness = nullptr,
                            std::chrono::milliseconds readyTimeout = std::chrono::seconds(5),
                            QString readyService = {});
    ~SystemLauncher() override;

    void winExec(std::string_view commandLine, int showCommand, QObject *context,
                 Done done) override;

    // Asked at each start for entries ("NAME=value") that the program gets in place of ours:
    // the window system it is to show itself on, and what brings its window forward for the
    // user's action (see platform::StartupIdVariable). None when not set.
    using WindowSystemEnvironment = std::function<std::vector<std::string>()>;
    void setWindowSystemEnvironment(WindowSystemEnvironment environment)
    {
        m_windowSystem = std::move(environment);
    }

private:
    DriveLayout m_layout;
    ReadinessProbe *m_readiness;
    std::chrono::milliseconds m_readyTimeout;
    QString m_readyService;
    WindowSystemEnvironment m_windowSystem;
    // Set up at the first start (it needs an application object), and kept.
    std::unique_ptr<LaunchWatch> m_watch;
};

// With no session bus announced (DBUS_SESSION_BUS_ADDRESS unset or empty), the bus library
// would start a private bus daemon for the display, which outlives the program. Call first
// thing in main: it gives the variable, in this process only, a value that connects nowhere;
// the programs that SystemLauncher starts see it as it was.
void neverAutoLaunchSessionBus();

// For a session bus that is announced but does not answer: the bus library would wait for
// it for ever. Call before anything touches the bus: gives DBUS_SESSION_BUS_ADDRESS, in this
// process only, the value that connects nowhere, so that this process has no bus; the
// programs that SystemLauncher starts see the variable as it was.
void cutOffSessionBus();

} // namespace platform
