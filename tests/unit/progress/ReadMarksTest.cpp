// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "progress/ReadMarks.h"

#include "platform/dates/DateSerial.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using progress::Day;

// Expected days are built as serial numbers, the form the functions under test return, so plain
// equality compares them.
Day day(int year, int month, int dayOfMonth)
{
    return platform::serialFromCivil(year, month, dayOfMonth);
}

struct LineCase {
    const char *name;
    std::string_view line;
    // A row with nullopt stands for a line that marks no day at all.
    std::optional<Day> marked;
};

class MarkedDay : public testing::TestWithParam<LineCase> {};

TEST_P(MarkedDay, TakesOnlyAValidDateAtTheStart)
{
    EXPECT_EQ(progress::markedDay(GetParam().line), GetParam().marked);
}

// In the accepted rows the ten characters of the date are followed by the end of the line, a
// space, a tab or a carriage return, and later text has no say, even a second date. 2027 is not
// divisible by 4, and 1900 is divisible by 100 but not by 400, so neither has a leap day.
INSTANTIATE_TEST_SUITE_P(
    Lines, MarkedDay,
    testing::Values(LineCase{"DateAlone", "2026-12-26", day(2026, 12, 26)},
                    LineCase{"DateAndNote", "2026-12-26 read on 2026-12-27", day(2026, 12, 26)},
                    LineCase{"DateAndTab", "0001-01-01\tfirst", day(1, 1, 1)},
                    LineCase{"WindowsLineEnd", "9999-12-31\r", day(9999, 12, 31)},
                    LineCase{"LeapDayOfALeapYear", "2028-02-29", day(2028, 2, 29)},
                    LineCase{"LeapDayOfACommonYear", "2027-02-29", std::nullopt},
                    LineCase{"LeapDayOfACentury", "1900-02-29", std::nullopt},
                    LineCase{"ThirtyFirstOfApril", "2026-04-31", std::nullopt},
                    LineCase{"MonthThirteen", "2026-13-01", std::nullopt},
                    LineCase{"DayZero", "2026-01-00", std::nullopt},
                    LineCase{"YearZero", "0000-06-01", std::nullopt},
                    LineCase{"ShortMonth", "2026-1-01", std::nullopt},
                    // "2026-01-011" is no date of ours, not the first of January.
                    LineCase{"MoreDigits", "2026-01-011", std::nullopt},
                    LineCase{"Comment", "# 2026-01-01", std::nullopt},
                    LineCase{"Signed", "+026-01-01", std::nullopt},
                    LineCase{"Empty", "", std::nullopt}),
    tests::RowName());

TEST(ReadMarks, ReadsDatesAndTheirMarkingDaysOnly)
{
    const progress::ReadMarks marks("# my plan\n"
                                    "2026-01-02 read on 2026-01-03\n"
                                    "2026-01-01\r\n"
                                    "2026-01-02 read on 2026-02-01\n"
                                    "2028-02-29\n"
                                    "2026-01-05 read on yesterday\n"
                                    "not a date\n"
                                    "2026-01-04");
    // Eight lines start with five different dates; the leap day drops out and four remain: 1, 2, 4
    // and 5 January.
    EXPECT_EQ(marks.days().size(), 4u);
    EXPECT_TRUE(marks.isRead(day(2026, 1, 1)));
    // The last line counts although no line feed ends it.
    EXPECT_TRUE(marks.isRead(day(2026, 1, 4)));
    // 3 January stands only after "read on", which says when another day was marked and does not
    // mark 3 January itself.
    EXPECT_FALSE(marks.isRead(day(2026, 1, 3)));
    // The leap day is a marker, never read.
    EXPECT_FALSE(marks.isRead(day(2028, 2, 29)));
    EXPECT_EQ(marks.readOn(day(2026, 1, 2)), day(2026, 1, 3)); // the first line wins
    EXPECT_EQ(marks.readOn(day(2026, 1, 1)), 0);
    // "yesterday" is no date, so the marking day is unknown, given as 0, yet 5 January is still
    // one of the four days above.
    EXPECT_EQ(marks.readOn(day(2026, 1, 5)), 0);
}

struct EditCase {
    const char *name;
    std::string_view text;
    bool mark; // else unmark
    Day day;
    // The whole text after the edit, or nullopt when there is nothing to change.
    std::optional<std::string> result;
};

class Edit : public testing::TestWithParam<EditCase> {};

TEST_P(Edit, ChangesTheDaysLinesAndNothingElse)
{
    const EditCase &row = GetParam();
    // A fixed marking day lets the rows spell out the line that withMark writes; withoutMark takes
    // none.
    const Day markedOn = day(2026, 12, 26);
    EXPECT_EQ(row.mark ? progress::withMark(row.text, row.day, markedOn)
                       : progress::withoutMark(row.text, row.day),
              row.result);
}

// A new line goes before the first line with a later date, so an undated note stays with the lines
// above it, and a last line without a line feed gets one first. Unmarking takes out every line of
// the day together with its line end, here both "2026-03-01" and "2026-03-01 again", and leaves
// "end" without a line feed as it was.
INSTANTIATE_TEST_SUITE_P(
    Texts, Edit,
    testing::Values(
        EditCase{"MarkIntoNothing", "", true, day(2026, 3, 1), "2026-03-01 read on 2026-12-26\n"},
        EditCase{"MarkInDateOrderAmongTheUsersLines", "# plan\n2026-01-01\nmy note\n2026-06-01 x\n",
                 true, day(2026, 3, 1),
                 "# plan\n2026-01-01\nmy note\n2026-03-01 read on 2026-12-26\n2026-06-01 x\n"},
        EditCase{"MarkAfterALastLineWithoutLineFeed", "2026-01-01 kept", true, day(2027, 1, 1),
                 "2026-01-01 kept\n2027-01-01 read on 2026-12-26\n"},
        EditCase{"MarkWhatIsReadAlready", "2026-03-01 by hand\n", true, day(2026, 3, 1),
                 std::nullopt},
        EditCase{"MarkTheLeapDay", "", true, day(2028, 2, 29), std::nullopt},
        EditCase{"UnmarkKeepsOtherLinesByteForByte",
                 "# plan\r\n2026-03-01\r\n2026-03-02 x\r\n2026-03-01 again\nend", false,
                 day(2026, 3, 1), "# plan\r\n2026-03-02 x\r\nend"},
        EditCase{"UnmarkTheLastLine", "a\n2026-03-01", false, day(2026, 3, 1), "a\n"},
        EditCase{"UnmarkWhatIsUnread", "2026-03-02\n", false, day(2026, 3, 1), std::nullopt}),
    tests::RowName());

} // namespace
