// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/dates/DateSerial.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

using platform::CivilDate;
using platform::serialFromCivil;
using platform::splitSerial;

namespace {

struct SerialAnchor {
    const char *name;
    int serial;
    CivilDate date;
};

class SerialAnchors : public testing::TestWithParam<SerialAnchor> {};

TEST_P(SerialAnchors, SerialAndDateAgree)
{
    const SerialAnchor &row = GetParam();
    EXPECT_EQ(serialFromCivil(row.date.year, row.date.month, row.date.day), row.serial);
    EXPECT_EQ(splitSerial(row.serial), row.date);
}

// Fixed points of the day count: its first day, the Unix epoch (719163) and the last date.
INSTANTIATE_TEST_SUITE_P(DateSerial, SerialAnchors,
                         testing::Values(SerialAnchor{"FirstDay", 1, {1, 1, 1}},
                                         SerialAnchor{"EndOfYearOne", 365, {1, 12, 31}},
                                         SerialAnchor{"UnixEpoch", 719163, {1970, 1, 1}},
                                         SerialAnchor{"LeapDay1996", 728718, {1996, 2, 29}},
                                         SerialAnchor{"LastDay", 3652059, {9999, 12, 31}}),
                         tests::RowName());

TEST(DateSerial, SerialsOutsideTheCalendarAreNoDate)
{
    EXPECT_EQ(splitSerial(0), CivilDate{});
    EXPECT_EQ(splitSerial(-5), CivilDate{});
    EXPECT_EQ(splitSerial(platform::lastSerial() + 1), CivilDate{});
}

TEST(DateSerial, FractionsTakeTheWholeDay)
{
    EXPECT_EQ(splitSerial(728718.99), (CivilDate{1996, 2, 29}));
    // Less than half a millisecond short of the next day already counts as that day.
    EXPECT_EQ(splitSerial(728719.0 - 0.4 / 86'400'000.0), (CivilDate{1996, 3, 1}));
    EXPECT_EQ(splitSerial(728719.0 - 0.6 / 86'400'000.0), (CivilDate{1996, 2, 29}));
}

// The Gregorian rule, written out here so that the walk below does not check the code by itself.
constexpr bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Every day of the calendar: the split follows the previous day by exactly one day, the day
// count per month follows the Gregorian rules, and the serial comes back from the date.
TEST(DateSerial, EveryDayFromYearOneToTheLastYear)
{
    CivilDate previous = splitSerial(1);
    ASSERT_EQ(previous, (CivilDate{1, 1, 1}));
    for (int serial = 2; serial <= platform::lastSerial(); ++serial) {
        const CivilDate date = splitSerial(serial);
        const int monthLength = previous.month == 2 ? (isLeapYear(previous.year) ? 29 : 28)
            : (previous.month == 4 || previous.month == 6 || previous.month == 9
               || previous.month == 11)
            ? 30
            : 31;
        CivilDate expected = previous;
        if (++expected.day > monthLength) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
        ASSERT_EQ(date, expected) << "serial " << serial;
        ASSERT_EQ(serialFromCivil(date.year, date.month, date.day), serial);
        previous = date;
    }
    EXPECT_EQ(previous, (CivilDate{9999, 12, 31}));
}

TEST(DateSerial, CenturyRules)
{
    EXPECT_EQ(splitSerial(serialFromCivil(2000, 2, 28) + 1), (CivilDate{2000, 2, 29}));
    EXPECT_EQ(splitSerial(serialFromCivil(2100, 2, 28) + 1), (CivilDate{2100, 3, 1}));
    EXPECT_EQ(splitSerial(serialFromCivil(1900, 2, 28) + 1), (CivilDate{1900, 3, 1}));
}

TEST(DateSerial, WeekdayOfKnownDates)
{
    EXPECT_EQ(platform::weekdayOfSerial(1), 1);                             // a Monday
    EXPECT_EQ(platform::weekdayOfSerial(serialFromCivil(1996, 2, 29)), 4);  // a Thursday
    EXPECT_EQ(platform::weekdayOfSerial(serialFromCivil(2026, 12, 21)), 1); // a Monday
}

} // namespace
