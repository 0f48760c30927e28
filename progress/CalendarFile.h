// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

namespace progress {

// Writes the plan of `year` ([1, 9999]) as iCalendar (calendarText, stamped `stamp`) to the
// file `fileName`, or to `out` when it is "-". Returns "" once it is all written; when the file
// cannot be made or written, what went wrong: "cannot write <file>: <reason>".
std::string writeCalendarFile(int year, const std::string &fileName, std::time_t stamp,
                              std::FILE *out);

} // namespace progress
