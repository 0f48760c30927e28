// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/profile/FileReplacement.h"

#include <string>

// Starting the program at log-in, by a desktop entry in $XDG_CONFIG_HOME/autostart, where
// desktops look for what to start, and the program's own choices about its progress,
// which live in a small preferences file apart from the settings file.

namespace progress {

// The autostart entry: a desktop entry of type Application whose Exec is `program`, quoted
// when the program's path holds a character that the Exec key reserves, a blank among them.
std::string autostartEntry(const std::string &program);

// Whether the entry `fileName` exists (a file of any content: the user's own counts).
bool startsAtLogIn(const std::string &fileName);

// Writes the entry for `program` at `fileName` (platform::replaceFile), or removes the file.
// A removal of a file that is not there is done. Failures come back with the system's reason.
platform::WriteResult setStartAtLogIn(const std::string &fileName, bool on,
                                      const std::string &program);

// Whether the reminder of today's reading is on in the preferences file `fileName`: off unless
// the file says Reminder=1 in [Progress].
bool reminderOn(const std::string &fileName);
// Sets it, leaving the rest of the file as it is (see platform::writePrivateProfileString).
platform::WriteResult setReminderOn(const std::string &fileName, bool on);

} // namespace progress
