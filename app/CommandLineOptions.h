// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The program's command line: its own two options, and the toolkit's options, which are left
// for the toolkit. Plain C++: answering --help or --version needs no display.

namespace app {

enum class CommandLineAction {
    Run,         // nothing of ours: start the program (the toolkit takes its own options)
    ShowHelp,    // -h, --help
    ShowVersion, // -v, --version
    Refuse,      // an unknown option, a stray argument, or a toolkit option without its value
};

struct CommandLineChoice {
    CommandLineAction action = CommandLineAction::Run;
    std::string complaint; // with Refuse: one line saying what was wrong, without a newline
};

// Looks at the arguments after the program name. The toolkit's options are recognised with one
// dash or two, their value following as the next argument, or after "=" for the few that the
// toolkit reads so (-style=, -stylesheet=, -qmljsdebugger=). Anything refused wins over the
// answers; of the answers, help wins over the version.
CommandLineChoice chooseAction(std::span<const std::string_view> arguments);

// The usage text, ending in a newline.
std::string usageText();

// "pelarin <version>", ending in a newline.
std::string versionText();

// Decides on argv and answers: help and version on `out` (exit code 0), a refusal and the usage
// text on `err` (exit code 2). Returns the exit code, or nothing when the program should run.
std::optional<int> answerCommandLine(int argc, const char *const argv[], std::FILE *out,
                                     std::FILE *err);

} // namespace app
