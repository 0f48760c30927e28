// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "progress/YearProgress.h"

#include "platform/dates/DateSerial.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using progress::Day;

// Following dates get following serial numbers, which lets linesFor step through a range with ++.
Day day(int year, int month, int dayOfMonth)
{
    return platform::serialFromCivil(year, month, dayOfMonth);
}

// The file's text with every day of [from, to] marked, the leap day included as a user might
// have it.
std::string linesFor(Day from, Day to)
{
    std::string text;
    // Both ends are included, and a range whose end lies before its start gives an empty text.
    for (Day each = from; each <= to; ++each)
        text += progress::isoDate(each) + "\n";
    return text;
}

struct StandingCase {
    const char *name;
    // Owned rather than viewed, because linesFor returns a temporary that is gone once the row is
    // built.
    std::string text;
    int year;
    // Handed in instead of taken from the clock, so the rows give the same result on whatever day
    // they run.
    Day today;
    int read;
    // Unread readings before today; today's own reading is not owed yet.
    int behind;
    // The earliest unread day before today, or today itself when nothing earlier is open, even if
    // today lies outside the year asked for.
    Day firstUnread;
};

class Standing : public testing::TestWithParam<StandingCase> {};

TEST_P(Standing, CountsReadingsNotTheLeapDay)
{
    const StandingCase &row = GetParam();
    const progress::ReadMarks marks(row.text);
    const progress::YearSummary summary = progress::summarise(marks, row.year, row.today);
    EXPECT_EQ(summary.read, row.read);
    // A leap year has 365 readings too, as 29 February has none.
    EXPECT_EQ(summary.total, 365);
    EXPECT_EQ(summary.behind, row.behind);
    EXPECT_EQ(progress::firstUnreadDay(marks, row.year, row.today), row.firstUnread);
}

// In AGapEarlyInTheYear 9 days and then 21 + 28 + 1 = 50 days are marked, 59 in all. From 1
// January to 9 March there are 31 + 28 + 9 = 68 readings, so 68 - 59 = 9 are behind. In
// LeapYearReadUpToTheLeapDay the first unread day is 1 March, since the unmarked 29 February is
// passed over.
INSTANTIATE_TEST_SUITE_P(
    Years, Standing,
    testing::Values(
        StandingCase{"NewYearsDay", "", 2026, day(2026, 1, 1), 0, 0, day(2026, 1, 1)},
        StandingCase{"NewYearsEveNothingRead", "", 2026, day(2026, 12, 31), 0, 364,
                     day(2026, 1, 1)},
        // The last year's marks are not this year's, nor the next one's first day.
        StandingCase{"AcrossTheYearEnd", linesFor(day(2025, 1, 1), day(2025, 12, 31)), 2026,
                     day(2026, 1, 3), 0, 2, day(2026, 1, 1)},
        StandingCase{"AYearThatHasEnded", linesFor(day(2025, 1, 1), day(2025, 12, 30)), 2025,
                     day(2026, 1, 3), 364, 1, day(2025, 12, 31)},
        StandingCase{"AYearThatHasEndedAllRead", linesFor(day(2025, 1, 1), day(2025, 12, 31)), 2025,
                     day(2026, 1, 3), 365, 0, day(2026, 1, 3)},
        StandingCase{"AYearToCome", linesFor(day(2027, 1, 1), day(2027, 1, 9)), 2027,
                     day(2026, 6, 1), 9, 0, day(2026, 6, 1)},
        // 1 January to 29 February 2028 is 60 days, of which 59 are readings.
        StandingCase{"LeapYearOnTheFirstOfMarch", "", 2028, day(2028, 3, 1), 0, 59,
                     day(2028, 1, 1)},
        StandingCase{"LeapYearReadUpToTheLeapDay", linesFor(day(2028, 1, 1), day(2028, 2, 28)),
                     2028, day(2028, 3, 2), 59, 1, day(2028, 3, 1)},
        StandingCase{"LeapYearWithTheLeapDayInTheFile",
                     linesFor(day(2028, 1, 1), day(2028, 12, 31)), 2028, day(2029, 1, 1), 365, 0,
                     day(2029, 1, 1)},
        StandingCase{"TodayUnreadIsNotBehind", linesFor(day(2026, 1, 1), day(2026, 5, 9)), 2026,
                     day(2026, 5, 10), 129, 0, day(2026, 5, 10)},
        StandingCase{"AGapEarlyInTheYear",
                     linesFor(day(2026, 1, 1), day(2026, 1, 9))
                         + linesFor(day(2026, 1, 11), day(2026, 3, 1)),
                     2026, day(2026, 3, 10), 59, 9, day(2026, 1, 10)},
        StandingCase{"TheLastSupportedYear", "", 9999, day(9999, 12, 31), 0, 364, day(9999, 1, 1)}),
    tests::RowName());

TEST(YearProgress, SummaryLine)
{
    // The braces fill the summary in the order read, total, behind; reordering its members would
    // change this sentence.
    EXPECT_EQ(progress::summaryLine({12, 365, 3}), "12 of 365 readings read, 3 behind");
}

} // namespace
