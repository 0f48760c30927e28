// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "CommandLine.h"

#include "platform/text/Ascii.h"

namespace platform {

// Splits a command line into a program name and arguments in two stages. The first function gives
// each possible place where the name may end and leaves the rest as unsplit text; a caller settles
// on one reading and passes its rest to the second, which applies the quoting rules. That rest is
// a view, so the command line's characters must outlive it.
std::vector<ProgramCandidate> programCandidates(std::string_view commandLine)
{
    std::size_t start = 0;
    while (start < commandLine.size() && isBlank(commandLine[start]))
        ++start;
    const std::string_view text = commandLine.substr(start);
    if (text.empty())
        return {};

    if (text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        if (close == std::string_view::npos)
            return {{std::string(text.substr(1)), {}}};
        return {{std::string(text.substr(1, close - 1)), text.substr(close + 1)}};
    }

    std::vector<ProgramCandidate> candidates;
    // Starts at 1 because text[0] is known not to be blank, and runs to size() so that a name
    // reaching the end counts too.
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // A name ends before each run of blanks, and at the end unless blanks end the line.
        const bool endsName = (i == text.size() || isBlank(text[i])) && !isBlank(text[i - 1]);
        if (endsName)
            candidates.push_back({std::string(text.substr(0, i)), text.substr(i)});
    }
    return candidates;
}

std::vector<std::string> splitArguments(std::string_view text)
{
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (true) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i == n)
            return arguments;

        std::string argument;
        bool quoted = false;
        while (i < n && (quoted || !isBlank(text[i]))) {
            if (text[i] == '\\') {
                std::size_t backslashes = 0;
                while (i < n && text[i] == '\\') {
                    ++backslashes;
                    ++i;
                }
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash, and the next pass handles the quote.
                if (i < n && text[i] == '"') {
                    argument.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                    // An even count leaves the quote to act as a delimiter below.
                } else {
                    argument.append(backslashes, '\\');
                }
                continue;
            }
            if (text[i] == '"') {
                // Inside quotes only: "a""b" gives a"b, while a pair met outside them opens and
                // closes.
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            argument += text[i];
            ++i;
        }
        // Pushed even when empty, so a bare "" still counts as an argument.
        arguments.push_back(std::move(argument));
    }
}

} // namespace platform
