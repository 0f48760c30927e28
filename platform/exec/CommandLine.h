// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Command lines in the old platform's notation: a program name, then arguments.

namespace platform {

// One way of reading a command line: the program name and the text of its arguments.
struct ProgramCandidate {
    std::string program;
    std::string_view arguments; // unsplit, a view into the command line
};

// The readings of a command line, in the order in which they are tried. A name in double
// quotes is the one reading: the text up to the next quote (or the end), the rest being
// arguments. An unquoted name may hold blanks, so every blank or tab (after leading ones) ends
// one reading: "c:\my bible\x.exe a" gives "c:\my", "c:\my bible\x.exe" and
// "c:\my bible\x.exe a", in that order. Quotes inside an unquoted name are part of it. A
// command line of nothing but blanks gives no reading.
std::vector<ProgramCandidate> programCandidates(std::string_view commandLine);

// Splits argument text as the classic C runtime does: blanks and tabs separate arguments
// outside double quotes; 2n backslashes before a quote give n backslashes and the quote opens
// or closes quoting; 2n+1 backslashes before a quote give n backslashes and a literal quote;
// inside quotes, two quotes in a row give one literal quote and quoting goes on; other
// backslashes stand as they are.
std::vector<std::string> splitArguments(std::string_view text);

} // namespace platform
