// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/exec/ShowCommand.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds a table of texts to the parser through one parameterised test: a whole decimal int comes
// back as its number, and everything else, null included, falls back to SW_SHOWNORMAL.
struct ShowCase {
    const char *name;
    // Null is a case of its own beside the empty text, so the parser gets the pointer unchecked.
    const char *text;
    int showCommand;
};

class ParseShowCommand : public testing::TestWithParam<ShowCase> {};

TEST_P(ParseShowCommand, IsTheDecimalNumberOrNormal)
{
    EXPECT_EQ(platform::parseShowCommand(GetParam().text), GetParam().showCommand);
}

// The last two rows pin the limit of a 32-bit int: 2147483647 comes through unchanged, and
// 2147483648, one more, gives SW_SHOWNORMAL instead of wrapping to a negative number.
INSTANTIATE_TEST_SUITE_P(
    ShowCommand, ParseShowCommand,
    testing::Values(ShowCase{"MinimisedWithoutFocus", "7", 7}, ShowCase{"Hidden", "0", 0},
                    // The reader once read this as octal 8, the first stage as 10.
                    ShowCase{"LeadingZeroIsDecimal", "010", 10},
                    ShowCase{"HexIsNoNumber", "0x3", platform::SW_SHOWNORMAL},
                    ShowCase{"Signed", "-2", -2},
                    ShowCase{"Unset", nullptr, platform::SW_SHOWNORMAL},
                    ShowCase{"Empty", "", platform::SW_SHOWNORMAL},
                    ShowCase{"LeadingBlank", " 3", platform::SW_SHOWNORMAL},
                    ShowCase{"TrailingText", "3 ", platform::SW_SHOWNORMAL},
                    ShowCase{"PastInt", "2147483648", platform::SW_SHOWNORMAL},
                    ShowCase{"LargestInt", "2147483647", 2147483647}),
    tests::RowName());

} // namespace
