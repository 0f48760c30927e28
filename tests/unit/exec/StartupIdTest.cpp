// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/exec/StartupId.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks that a startup ID carries its time there and back, then reads times out of IDs in other
// shapes, where a missing or malformed number gives no value.
TEST(StartupId, CarriesTheTimeOfTheUsersAction)
{
    // The largest 32-bit time shows up a signed conversion, which would print -1.
    const std::string id = platform::startupId("pelarin", 4242, 3, 4294967295u);
    EXPECT_EQ(id, "pelarin-4242-3_TIME4294967295");
    EXPECT_EQ(platform::startupTime(id), 4294967295u);
}

struct TimeCase {
    const char *name;
    const char *id;
    // No value is distinct from a time of 0: 4294967296 is 2 to the power 32 and must give
    // nullopt, not wrap to 0.
    std::optional<std::uint32_t> time;
};

class StartupTime : public testing::TestWithParam<TimeCase> {};

TEST_P(StartupTime, IsTheNumberAfterTheLastMarker)
{
    EXPECT_EQ(platform::startupTime(GetParam().id), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    StartupId, StartupTime,
    testing::Values(TimeCase{"OtherLaunchers", "gnome-shell/Files/2214-3-host_TIME13421", 13421},
                    TimeCase{"LastMarkerCounts", "a_TIME1_TIME2", 2},
                    TimeCase{"NoMarker", "kwin-1-2", std::nullopt},
                    TimeCase{"NoDigits", "a_TIME", std::nullopt},
                    TimeCase{"TrailingText", "a_TIME12x", std::nullopt},
                    TimeCase{"MoreThan32Bits", "a_TIME4294967296", std::nullopt}),
    tests::RowName());

} // namespace
