// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The program's command line: its own options, and the toolkit's options, which are left for
// the toolkit. Plain C++: answering --help, --version or --export-calendar needs no display.

namespace app {

enum class CommandLineAction {
    Run,            // nothing of ours: start the program (the toolkit takes its own options)
    ShowHelp,       // -h, --help
    ShowVersion,    // -v, --version
    ExportCalendar, // --export-calendar YEAR FILE
    Refuse,         // an unknown option, a stray argument, or a toolkit option without its value
};

struct CommandLineChoice {
    CommandLineAction action = CommandLineAction::Run;
    std::string complaint; // with Refuse: one line saying what was wrong, without a newline
    int year = 0;          // with ExportCalendar: [1, 9999]
    std::string file;      // with ExportCalendar: the file's name, "-" for standard output
};

// Looks at the arguments after the program name. The toolkit's options are recognised with one
// dash or two, their value following as the next argument, or after "=" for the few that the
// toolkit reads so (-style=, -stylesheet=, -qmljsdebugger=). Anything refused wins over the
// answers; of the answers, help wins over the version, and both over an export. The year of
// --export-calendar is decimal digits alone, in [1, 9999]; anything else is refused.
CommandLineChoice chooseAction(std::span<const std::string_view> arguments);

// The usage text, ending in a newline.
std::string usageText();

// "pelarin <version>", ending in a newline.
std::string versionText();

// Decides on argv and answers: help and version on `out` (exit code 0), a refusal and the usage
// text on `err` (exit code 2), an export as progress::writeCalendarFile does it, stamped with
// the time now (exit code 0, or 1 and what went wrong on `err` when the file cannot be
// written). Returns the exit code, or nothing when the program should run.
std::optional<int> answerCommandLine(int argc, const char *const argv[], std::FILE *out,
                                     std::FILE *err);

} // namespace app
