// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "app/CommandLineOptions.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using app::CommandLineAction;

namespace {

// Tests the command line at two levels. Rows of bare arguments go through chooseAction, and the
// returned action and complaint are compared in full. Rows of whole argv arrays go through
// answerCommandLine, which writes to the two streams it is handed and returns an exit code, or
// nothing when the program should simply run. Long answers are compared by their beginning only.
// Two single tests at the end cover what the tables leave out: the parsed year and file, and the
// empty result.
struct ChoiceCase {
    const char *name;
    // The program name is left out here. The views point into string literals, which live as long
    // as the program, so the copies gtest keeps of each row stay valid; a view of a temporary
    // std::string would dangle.
    std::vector<std::string_view> arguments;
    CommandLineAction action;
    // Empty in each row whose action is not Refuse, so a complaint left behind by a successful
    // choice fails the test.
    std::string complaint;
};

class ChooseAction : public testing::TestWithParam<ChoiceCase> {};

// Both checks are EXPECT, so a row with the wrong action still reports its wording. The year and
// file of an export are not compared here; ExportChoosesYearAndFile does that.
TEST_P(ChooseAction, DecidesWhatTheProgramDoes)
{
    const app::CommandLineChoice choice = app::chooseAction(GetParam().arguments);
    EXPECT_EQ(choice.action, GetParam().action);
    EXPECT_EQ(choice.complaint, GetParam().complaint);
}

// The rows pin an order of precedence: Refuse beats ShowHelp, which beats ShowVersion and
// ExportCalendar. Options that take values consume them first: in "--export-calendar 9999 --help"
// the last word is the file, so the export goes ahead, while in "--export-calendar 2028 - --help"
// the file is "-" and the word left over asks for help. With several bad arguments the first is
// named: "-plat xcb" complains of '-plat', not of 'xcb'. The year rows sit on both sides of the
// limit: 9999 passes, 0 and 10000 do not.
INSTANTIATE_TEST_SUITE_P(
    Options, ChooseAction,
    testing::Values(
        ChoiceCase{"Nothing", {}, CommandLineAction::Run, ""},
        ChoiceCase{"LongHelp", {"--help"}, CommandLineAction::ShowHelp, ""},
        ChoiceCase{"ShortHelp", {"-h"}, CommandLineAction::ShowHelp, ""},
        ChoiceCase{"LongVersion", {"--version"}, CommandLineAction::ShowVersion, ""},
        ChoiceCase{"ShortVersion", {"-v"}, CommandLineAction::ShowVersion, ""},
        ChoiceCase{"HelpWinsOverVersion", {"--version", "--help"}, CommandLineAction::ShowHelp, ""},
        ChoiceCase{"UnknownWinsOverHelp",
                   {"--help", "--frobnicate"},
                   CommandLineAction::Refuse,
                   "unknown option '--frobnicate'"},
        ChoiceCase{"UnknownSingleDash", {"-x"}, CommandLineAction::Refuse, "unknown option '-x'"},
        // A prefix of a toolkit option is not that option.
        ChoiceCase{"PrefixOfToolkitOption",
                   {"-plat", "xcb"},
                   CommandLineAction::Refuse,
                   "unknown option '-plat'"},
        ChoiceCase{"StrayArgument",
                   {"genesis"},
                   CommandLineAction::Refuse,
                   "unexpected argument 'genesis'"},
        ChoiceCase{"LoneDash", {"-"}, CommandLineAction::Refuse, "unexpected argument '-'"},
        ChoiceCase{"DoubleDashAlone", {"--"}, CommandLineAction::Refuse, "unknown option '--'"},
        // The toolkit's options stay for the toolkit, with their values, however written.
        ChoiceCase{"ToolkitOptionsWithValues",
                   {"-platform", "xcb", "-display", ":1", "-style", "Fusion", "-geometry",
                    "201x51+5+5", "-qwindowtitle", "Reading", "-name", "devotion"},
                   CommandLineAction::Run,
                   ""},
        ChoiceCase{"ToolkitOptionsWithTwoDashesAndEquals",
                   {"--platform", "offscreen", "-style=Fusion", "-qmljsdebugger=port:1234"},
                   CommandLineAction::Run,
                   ""},
        // The toolkit reads "=" forms of -style and a few others only: any other would be
        // dropped without a word.
        ChoiceCase{"EqualsFormTheToolkitDoesNotRead",
                   {"--platform=offscreen"},
                   CommandLineAction::Refuse,
                   "unknown option '--platform=offscreen'"},
        ChoiceCase{
            "ToolkitFlags", {"-reverse", "--widgetcount", "-sync"}, CommandLineAction::Run, ""},
        // The value of a toolkit option is never taken for an option of ours.
        ChoiceCase{
            "ValueThatLooksLikeHelp", {"-qwindowtitle", "--help"}, CommandLineAction::Run, ""},
        ChoiceCase{"ToolkitOptionAndHelp",
                   {"-platform", "xcb", "--help"},
                   CommandLineAction::ShowHelp,
                   ""},
        ChoiceCase{"ToolkitOptionWithoutItsValue",
                   {"-style"},
                   CommandLineAction::Refuse,
                   "option '-style' needs a value"},
        ChoiceCase{"Export",
                   {"--export-calendar", "2028", "plan.ics"},
                   CommandLineAction::ExportCalendar,
                   ""},
        // The file may be named like an option; it is the export's all the same.
        ChoiceCase{"ExportToAFileNamedLikeAnOption",
                   {"--export-calendar", "9999", "--help"},
                   CommandLineAction::ExportCalendar,
                   ""},
        ChoiceCase{"HelpWinsOverExport",
                   {"--export-calendar", "2028", "-", "--help"},
                   CommandLineAction::ShowHelp,
                   ""},
        ChoiceCase{"ExportWithoutItsFile",
                   {"--export-calendar", "2028"},
                   CommandLineAction::Refuse,
                   "option '--export-calendar' needs a year and a file"},
        ChoiceCase{"ExportYearZero",
                   {"--export-calendar", "0", "-"},
                   CommandLineAction::Refuse,
                   "the year '0' is not a number from 1 to 9999"},
        ChoiceCase{"ExportYearPastTheCalendar",
                   {"--export-calendar", "10000", "-"},
                   CommandLineAction::Refuse,
                   "the year '10000' is not a number from 1 to 9999"},
        ChoiceCase{"ExportYearSigned",
                   {"--export-calendar", "+2028", "-"},
                   CommandLineAction::Refuse,
                   "the year '+2028' is not a number from 1 to 9999"},
        ChoiceCase{"ExportYearNotANumber",
                   {"--export-calendar", "next", "-"},
                   CommandLineAction::Refuse,
                   "the year 'next' is not a number from 1 to 9999"}),
    tests::RowName());

// What a stream received, read back from a temporary file.
std::string contents(std::FILE *file)
{
    // The stream was last written to, and C demands a reposition before reading from it. Without
    // this the read would also start at the end and find nothing.
    std::rewind(file);
    std::string text;
    // An int, not a char: EOF must stay distinct from the byte 0xFF, which a signed char would
    // confuse with it, while an unsigned char would never equal EOF and the loop would not end.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

struct AnswerCase {
    const char *name;
    // Starts with the program name, as in main, but has no closing null pointer, so the code under
    // test has to stop at argc.
    std::vector<const char *> argv;
    // In the rows below, 0 means answered, 2 a refused command line and 1 an accepted export whose
    // file could not be written.
    int exitCode;
    bool onStandardOutput; // else on standard error
    // Only a prefix, so the version number, the rest of the usage text and the calendar's entries
    // can change without touching the table.
    std::string opening;   // what the answer begins with
};

class AnswerCommandLine : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerCommandLine, AnswersOnTheRightStreamWithTheRightCode)
{
    // Opened for binary update, so the "\r\n" line ends of the calendar come back unchanged. The
    // file vanishes when it is closed.
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    ASSERT_TRUE(out && err);
    const AnswerCase &row = GetParam();
    const std::optional<int> code =
        app::answerCommandLine(static_cast<int>(row.argv.size()), row.argv.data(), out, err);
    // Both streams have to be read before the closes below, which delete their files.
    const std::string said = contents(row.onStandardOutput ? out : err);
    const std::string silent = contents(row.onStandardOutput ? err : out);
    std::fclose(out);
    std::fclose(err);

    // Stops here because the next line dereferences the optional. It comes after the closes so
    // that this early return leaves no stream open.
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, row.exitCode);
    // substr cuts at the end of a shorter answer instead of throwing, so too little text shows up
    // as a plain mismatch.
    EXPECT_EQ(said.substr(0, row.opening.size()), row.opening);
    EXPECT_EQ(said.back(), '\n');
    // An answer must not be split over both streams: a usage text asked for leaves standard error
    // empty, and a complaint leaves standard output empty for whoever pipes it.
    EXPECT_EQ(silent, "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, AnswerCommandLine,
    testing::Values(
        AnswerCase{"Help", {"pelarin", "--help"}, 0, true, "Usage: pelarin [Qt option]...\n"},
        AnswerCase{"Version", {"pelarin", "--version"}, 0, true, "pelarin "},
        // The complaint comes first, then the whole usage text.
        AnswerCase{"Unknown",
                   {"pelarin", "--today"},
                   2,
                   false,
                   "pelarin: unknown option '--today'\nUsage: pelarin [Qt option]...\n"},
        AnswerCase{"ExportToStandardOutput",
                   {"pelarin", "--export-calendar", "2028", "-"},
                   0,
                   true,
                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"},
        AnswerCase{"ExportBadYear",
                   {"pelarin", "--export-calendar", "twenty", "-"},
                   2,
                   false,
                   "pelarin: the year 'twenty' is not a number from 1 to 9999\nUsage: "},
        AnswerCase{"ExportToAFolderThatIsNot",
                   {"pelarin", "--export-calendar", "2028", "/nonexistent/plan.ics"},
                   1,
                   false,
                   "pelarin: cannot write /nonexistent/plan.ics: No such file or directory\n"}),
    tests::RowName());

TEST(Options, ExportChoosesYearAndFile)
{
    // Leading zeros are accepted: "0007" is the year 7. The toolkit option in front, with its
    // value, must not shift which words are taken as year and file.
    const std::vector<std::string_view> arguments{"-platform", "xcb", "--export-calendar", "0007",
                                                  "-"};
    const app::CommandLineChoice choice = app::chooseAction(arguments);
    EXPECT_EQ(choice.action, CommandLineAction::ExportCalendar);
    EXPECT_EQ(choice.year, 7);
    EXPECT_EQ(choice.file, "-");
}

// An empty optional is not the same as exit code 0: it tells the caller that nothing was answered
// and the program should go on to start.
TEST(Options, RunningIsNotAnswered)
{
    const char *argv[] = {"pelarin", "-platform", "offscreen"};
    EXPECT_EQ(app::answerCommandLine(3, argv, stdout, stderr), std::nullopt);
}

} // namespace
