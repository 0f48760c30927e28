// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace platform {

// Starts the program that `commandLine` (UTF-8) names, by WinExec's rules: the system's own
// reading of a command line without a program name (CreateProcessW), so that an unquoted name
// with blanks is tried at each blank and ".exe" is added to a name without one; the program is
// asked to show itself as `showCommand` says. Returns WinExec's result: 33 when it started,
// else 2 (file not found), 3 (path not found), 5 (access denied), 8 (out of memory),
// 11 (no program the system can run) or 31 (anything else).
//
// Then it waits, up to `timeout` in all, until `ready()` says the program may be talked to
// and the program is ready for input (as WinExec waits for it), or until the program has
// ended. The calling thread's messages are handled while it waits for `ready()`.
unsigned startProgram(const std::string &commandLine, int showCommand,
                      const std::function<bool()> &ready, std::chrono::milliseconds timeout);

// Handles the calling thread's messages until `ready()` is true (looked at after each message),
// the object `handle` is signalled (when not null), or `timeout` has passed. Returns whether
// `ready()` was true.
bool waitUntil(const std::function<bool()> &ready, void *handle, std::chrono::milliseconds timeout);

} // namespace platform
