// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "schedule/DayIndex.h"
#include "schedule/Readings.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

using platform::serialFromCivil;
using schedule::daysThisYear;

namespace {

// Checks which row of the reading table belongs to a day, and the steps from one day to the next
// or the one before. The examples go from a civil date to a serial number, then to an index and to
// the text in that row. The walk compares each day of the calendar with an index worked out from
// month and day. The remaining tests cover the two ends, values that are no date, and a long run
// of steps.
struct IndexCase {
    const char *name;
    int year, month, day;
    int index;
    const char *reading;
};

class DayIndexExamples : public testing::TestWithParam<IndexCase> {};

TEST_P(DayIndexExamples, MapsTheDateToItsRow)
{
    const IndexCase &row = GetParam();
    // Filled once, by the first example that runs, and only read after that.
    static const schedule::ReadingTable table = [] {
        schedule::ReadingTable t;
        schedule::fillReadings(t);
        return t;
    }();
    const int index = daysThisYear(serialFromCivil(row.year, row.month, row.day));
    EXPECT_EQ(index, row.index);
    EXPECT_EQ(table[static_cast<std::size_t>(index)].view(), row.reading);
}

// The index counts from 0 and leaves the leap day out: 1 March is 31 + 28 + 1 - 1 = 59 in both
// kinds of year. 29 February has row 365, behind 31 December at 364.
INSTANTIATE_TEST_SUITE_P(
    DayIndex, DayIndexExamples,
    testing::Values(IndexCase{"FirstOfJanuary", 2026, 1, 1, 0, "Genesis 1-4"},
                    IndexCase{"LastOfJanuary", 2026, 1, 31, 30, "Leviticus 11-13"},
                    IndexCase{"FirstOfFebruary", 2026, 2, 1, 31, "Leviticus 14-15"},
                    IndexCase{"TwentyEighthOfFebruary", 1996, 2, 28, 58, "Deuteronomy 24-27"},
                    IndexCase{"LeapDay", 1996, 2, 29, 365, "Leap Year"},
                    IndexCase{"FirstOfMarchLeapYear", 1996, 3, 1, 59, "Deuteronomy 28-29"},
                    IndexCase{"FirstOfMarchCommonYear", 2026, 3, 1, 59, "Deuteronomy 28-29"},
                    IndexCase{"LastOfDecemberLeapYear", 1996, 12, 31, 364, "Revelation 20-22"},
                    IndexCase{"LastOfDecemberCommonYear", 2026, 12, 31, 364, "Revelation 20-22"},
                    IndexCase{"LeapDayOf2000", 2000, 2, 29, 365, "Leap Year"},
                    IndexCase{"YearOne", 1, 1, 1, 0, "Genesis 1-4"},
                    IndexCase{"LastSupportedDay", 9999, 12, 31, 364, "Revelation 20-22"}),
    tests::RowName());

// Every day of the calendar, reached by single-precision steps from the first day: each step
// forward lands on the next serial exactly, a step back returns, and the row follows month and
// day alone.
TEST(DayIndex, WalkOverEveryDay)
{
    schedule::SelectedDateValue date = schedule::selectedDateFromToday(platform::FirstSerial);
    // An integer counts along with the date, so a step that was rounded would show at once. Single
    // precision holds whole numbers exactly up to 16,777,216, well above the number of days from
    // year 1 to 9999.
    int expectedSerial = platform::FirstSerial;
    // With the year at 0 the first day counts as the start of a new year below, so this -1 is not
    // compared with anything.
    int previousIndex = -1;
    int previousYear = 0;
    while (true) {
        const platform::CivilDate civil = platform::splitSerial(date);
        ASSERT_EQ(static_cast<double>(date), expectedSerial);
        const int index = daysThisYear(date);
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 365);
        int expectedIndex = civil.day - 1;
        for (int m = 1; m < civil.month; ++m)
            expectedIndex += schedule::DaysInMonth[m];
        // The sum gives 28 + 31 = 59 for 29 February, which is the row of 1 March, so it is
        // replaced.
        if (civil.month == 2 && civil.day == 29)
            expectedIndex = 365;
        ASSERT_EQ(index, expectedIndex) << civil.year << "-" << civil.month << "-" << civil.day;
        // Rows follow each other within a year; the leap day sits between rows 58 and 59.
        if (civil.year != previousYear) {
            ASSERT_EQ(index, 0);
        } else if (index != 365 && previousIndex != 365) {
            ASSERT_EQ(index, previousIndex + 1);
        }
        // The last day must leave the loop before the check below: nextDay stays there, so
        // previousDay would then return the day before and not the same date.
        if (expectedSerial == platform::lastSerial())
            break;
        ASSERT_EQ(schedule::previousDay(schedule::nextDay(date)), date);
        previousIndex = index;
        previousYear = civil.year;
        date = schedule::nextDay(date);
        ++expectedSerial;
    }
}

TEST(DayIndex, StepsStopAtTheEndsOfTheCalendar)
{
    const auto first = schedule::selectedDateFromToday(platform::FirstSerial);
    const auto last = schedule::selectedDateFromToday(platform::lastSerial());
    EXPECT_EQ(schedule::previousDay(first), first);
    EXPECT_EQ(schedule::nextDay(last), last);
    // A step that goes nowhere still leaves a day with a valid row.
    EXPECT_EQ(daysThisYear(schedule::previousDay(first)), 0);
    EXPECT_EQ(daysThisYear(schedule::nextDay(last)), 364);
}

TEST(DayIndex, NoDateGivesTheFirstRow)
{
    // Zero and negative serials give row 0, not a negative index into the table.
    EXPECT_EQ(daysThisYear(0), 0);
    EXPECT_EQ(daysThisYear(-3), 0);
}

TEST(DayIndex, HundredStepsForwardAndBackReturnExactly)
{
    const auto start = schedule::selectedDateFromToday(serialFromCivil(2026, 12, 21));
    auto date = start;
    for (int i = 0; i < 100; ++i)
        date = schedule::nextDay(date);
    // 10 days to the end of December, then 31, 28 and 31, make the hundred.
    EXPECT_EQ(static_cast<double>(date), serialFromCivil(2027, 3, 31));
    for (int i = 0; i < 100; ++i)
        date = schedule::previousDay(date);
    EXPECT_EQ(date, start);
}

} // namespace
