// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/dates/Clock.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

// Checks that any time the system clock can report becomes a day serial inside the calendar, with
// times too early or too late held at its first or last day. A second test asks the real clock how
// long is left until midnight.
struct LocalDateCase {
    const char *name;
    std::time_t time;
    platform::TDateTime serial;
};

class LocalDate : public testing::TestWithParam<LocalDateCase> {
protected:
    // Runs once before the rows. The serials are those of UTC days, and tzset is needed because
    // localtime_r need not reread TZ by itself.
    static void SetUpTestSuite()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

TEST_P(LocalDate, StaysInTheCalendar)
{
    // "Today" is 20,809 days and 12 hours after the epoch, whose serial is 719,163: the sum is
    // 739,972, with the hours dropped.
    EXPECT_EQ(platform::localDateAt(GetParam().time), GetParam().serial);
}

constexpr std::time_t YearTenThousand = 253'402'300'800; // 10000-01-01 00:00 UTC

// A clock past 9999 left the window without a date; from year 5,879,611 on the serial
// arithmetic overflowed; beyond what localtime_r can convert it fails outright.
INSTANTIATE_TEST_SUITE_P(
    Clock, LocalDate,
    testing::Values(LocalDateCase{"Today", 1'797'940'800, 739'972},
                    LocalDateCase{"FirstDay", -62'135'596'800, platform::FirstSerial},
                    LocalDateCase{"BeforeYearOne", -62'135'596'800 - 1, platform::FirstSerial},
                    LocalDateCase{"LastSecondOf9999", YearTenThousand - 1, 3'652'059},
                    LocalDateCase{"YearTenThousand", YearTenThousand, 3'652'059},
                    LocalDateCase{"Year5879611", 185'480'450'553'600, 3'652'059},
                    LocalDateCase{"BeyondLocaltime", std::numeric_limits<std::time_t>::max(),
                                  3'652'059},
                    LocalDateCase{"FarBeforeLocaltime", std::numeric_limits<std::time_t>::min(),
                                  platform::FirstSerial}),
    tests::RowName());

TEST(Clock, NextMidnightIsWithinADay)
{
    const platform::SystemClock clock;
    const auto left = clock.untilTomorrow();
    // Never zero, even just before midnight.
    EXPECT_GE(left, std::chrono::milliseconds(1));
    EXPECT_LE(left, std::chrono::hours(24));
}

} // namespace
