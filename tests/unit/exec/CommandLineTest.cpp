// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/exec/CommandLine.h"

#include "tests/support/RowName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAreArray;

namespace {

// Checks the two steps of reading a Windows command line. The first lists the ways to divide the
// line into a program name and the rest, shortest name first, because an unquoted name may contain
// blanks. The second splits such a rest into arguments by the quote and backslash rules of the
// classic C runtime, with no shell meaning given to other characters.
struct CandidatesCase {
    const char *name;
    std::string_view commandLine;
    std::vector<std::pair<std::string, std::string>> readings; // program, arguments
};

class ProgramCandidates : public testing::TestWithParam<CandidatesCase> {};

TEST_P(ProgramCandidates, ListsEveryReadingInTurn)
{
    // The readings are copied into pairs of strings so that they can be compared with the row's
    // list in one step, order included.
    std::vector<std::pair<std::string, std::string>> got;
    for (const platform::ProgramCandidate &c : platform::programCandidates(GetParam().commandLine))
        got.emplace_back(c.program, std::string(c.arguments));
    EXPECT_THAT(got, ElementsAreArray(GetParam().readings));
}

// Each run of blanks is one possible end of the name: "a  b\tc" gives a, then "a  b", then the
// whole line, and the blanks stay at the front of the arguments. Blanks before the name are
// dropped, and those after the last word add no further reading. An opening quote settles where
// the name ends, so only one reading is left.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ProgramCandidates,
    testing::Values(
        CandidatesCase{"NameAlone", "c:\\qvwin\\qvwin.exe", {{"c:\\qvwin\\qvwin.exe", ""}}},
        CandidatesCase{"BlanksInTheFolder",
                       "c:\\my bible\\qvwin.exe",
                       {{"c:\\my", " bible\\qvwin.exe"}, {"c:\\my bible\\qvwin.exe", ""}}},
        CandidatesCase{"RunOfBlanksIsOneBreak",
                       "a  b\tc",
                       {{"a", "  b\tc"}, {"a  b", "\tc"}, {"a  b\tc", ""}}},
        CandidatesCase{"LeadingAndTrailingBlanks", "  a b  ", {{"a", " b  "}, {"a b", "  "}}},
        CandidatesCase{
            "QuotedName", "\"c:\\my bible\\q.exe\" -x", {{"c:\\my bible\\q.exe", " -x"}}},
        CandidatesCase{"UnclosedQuote", "\"c:\\my bible", {{"c:\\my bible", ""}}},
        // A quote that does not open the name is a character of the name.
        CandidatesCase{"QuoteInsideName",
                       "c:\\say \"hi\"\\q.exe",
                       {{"c:\\say", " \"hi\"\\q.exe"}, {"c:\\say \"hi\"\\q.exe", ""}}},
        CandidatesCase{"OnlyBlanks", " \t ", {}}, CandidatesCase{"Empty", "", {}}),
    tests::RowName());

struct ArgumentsCase {
    const char *name;
    std::string_view text;
    std::vector<std::string> arguments;
};

class SplitArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(SplitArguments, FollowsTheClassicRuntime)
{
    EXPECT_THAT(platform::splitArguments(GetParam().text), ElementsAreArray(GetParam().arguments));
}

// Backslashes are special only before a quote. In a\\"b c" the two give one backslash and the
// quote opens, so the result is the single argument a\b c. In a\\\"b c the third makes the quote a
// character, so the blank splits the text into a\"b and c. A doubled quote inside quotes gives one
// quote and the quoting goes on, and "" alone is an empty argument.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, SplitArguments,
    testing::Values(ArgumentsCase{"Blanks", " a  b\tc ", {"a", "b", "c"}},
                    ArgumentsCase{"Quoted", R"("a b" c)", {"a b", "c"}},
                    ArgumentsCase{"QuotesInsideAWord", R"(a"b c"d)", {"ab cd"}},
                    ArgumentsCase{"EmptyQuoted", R"("" x)", {"", "x"}},
                    ArgumentsCase{"BackslashesAlone", R"(c:\a\\b\)", {R"(c:\a\\b\)"}},
                    ArgumentsCase{"EvenBackslashesThenQuote", R"(a\\"b c")", {R"(a\b c)"}},
                    ArgumentsCase{"OddBackslashesThenQuote", R"(a\\\"b c)", {R"(a\"b)", "c"}},
                    ArgumentsCase{"EscapedQuote", R"(\"a\")", {R"("a")"}},
                    ArgumentsCase{"DoubledQuoteInsideQuotes", R"("a""b" c)", {R"(a"b)", "c"}},
                    ArgumentsCase{"UnclosedQuoteRunsToTheEnd", R"("a b)", {"a b"}},
                    ArgumentsCase{"ShellCharactersAreText", R"($(x) `y`;z|&)", {"$(x)", "`y`;z|&"}},
                    ArgumentsCase{"Nothing", "  ", {}}),
    tests::RowName());

} // namespace
