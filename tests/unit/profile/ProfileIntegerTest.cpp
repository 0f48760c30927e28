// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/profile/ProfileInteger.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using platform::formatProfileInteger;
using platform::parseProfileInteger;

namespace {

// Checks the conversion between settings text and 32-bit signed integers in both directions. A
// table of rows drives the parsing test, each row pairing a text with the number it gives or with
// nullopt when it is refused. Formatting is compared with literal texts, and then its output is
// fed back to the parser, which must return the number it started from. The two limits below serve
// both directions.
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

struct IntegerRow {
    const char *name;
    // A std::string, not a char pointer, so that the EmbeddedNul row keeps all three of its bytes;
    // its literal is split because "\02" would be read as one octal escape.
    std::string text;
    // nullopt means refused, which keeps bad text apart from a valid 0.
    std::optional<std::int32_t> expected;
};

class ParseProfileIntegerTest : public ::testing::TestWithParam<IntegerRow> {};

TEST_P(ParseProfileIntegerTest, Converts)
{
    const IntegerRow &row = GetParam();
    EXPECT_EQ(parseProfileInteger(row.text), row.expected) << '"' << row.text << '"';
}

// Decimal must fit the signed range, but hex gives the 32 bits themselves: $FFFFFFFF is -1, and
// negating it wraps to 1. Leading zeros do not count towards the eight hex digits, so
// $000000000001 passes and $100000000 does not. "$" may follow spaces and a sign, while "0x" must
// open the text: " -$10" is -16, but " 0xC8" is refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseProfileIntegerTest,
    ::testing::Values(
        IntegerRow{"Zero", "0", 0}, IntegerRow{"Two", "2", 2}, IntegerRow{"MinusOne", "-1", -1},
        IntegerRow{"Plus", "+7", 7}, IntegerRow{"MinusZero", "-0", 0},
        IntegerRow{"LeadingSpaces", " 200", 200}, IntegerRow{"SpacesThenSign", "   -5", -5},
        IntegerRow{"LeadingZeros", "000000000000000000012", 12},
        IntegerRow{"DecimalMax", "2147483647", Max}, IntegerRow{"DecimalMin", "-2147483648", Min},
        IntegerRow{"DecimalAboveMax", "2147483648", std::nullopt},
        IntegerRow{"DecimalBelowMin", "-2147483649", std::nullopt},
        IntegerRow{"PlusMinMagnitude", "+2147483648", std::nullopt},
        IntegerRow{"ManyDigits", "99999999999999999999999", std::nullopt},
        IntegerRow{"HexPrefix", "0xC8", 200}, IntegerRow{"HexPrefixUpperX", "0Xc8", 200},
        IntegerRow{"Dollar", "$c8", 200}, IntegerRow{"DollarAfterSpaceAndSign", " -$10", -16},
        IntegerRow{"MinusDollar", "-$10", -16}, IntegerRow{"HexAllBits", "$FFFFFFFF", -1},
        IntegerRow{"HexSignBit", "0x80000000", Min}, IntegerRow{"HexMax", "$7fffffff", Max},
        IntegerRow{"HexNegatedSignBit", "-$80000000", Min},
        IntegerRow{"HexNegatedAllBits", "-$FFFFFFFF", 1},
        IntegerRow{"HexLeadingZeros", "$000000000001", 1},
        IntegerRow{"HexPrefixLeadingZeros", "0x0000000000FFFFFFFF", -1},
        IntegerRow{"HexNineDigits", "$100000000", std::nullopt},
        IntegerRow{"HexPrefixNineDigits", "0x1FFFFFFFF", std::nullopt},
        IntegerRow{"MinusHexPrefix", "-0xC8", std::nullopt},
        IntegerRow{"SpaceHexPrefix", " 0xC8", std::nullopt},
        IntegerRow{"HexPrefixThenSign", "0x-5", std::nullopt},
        IntegerRow{"HexPrefixThenSpace", "0x 5", std::nullopt},
        IntegerRow{"HexPrefixAlone", "0x", std::nullopt},
        IntegerRow{"DollarAlone", "$", std::nullopt}, IntegerRow{"TwoDollars", "$$1", std::nullopt},
        IntegerRow{"HexPrefixThenDollar", "0x$1", std::nullopt},
        IntegerRow{"DollarNotHex", "$G", std::nullopt}, IntegerRow{"Empty", "", std::nullopt},
        IntegerRow{"SpacesOnly", "   ", std::nullopt}, IntegerRow{"SignAlone", "-", std::nullopt},
        IntegerRow{"TwoSigns", "+-1", std::nullopt},
        IntegerRow{"SpaceAfterSign", "- 1", std::nullopt}, IntegerRow{"Tab", "\t200", std::nullopt},
        IntegerRow{"TrailingSpace", "200 ", std::nullopt},
        IntegerRow{"Suffix", "250px", std::nullopt}, IntegerRow{"Fraction", "1.5", std::nullopt},
        IntegerRow{"Exponent", "1e3", std::nullopt},
        IntegerRow{"DecimalHexDigit", "12a", std::nullopt}, IntegerRow{"Yes", "yes", std::nullopt},
        IntegerRow{"True", "true", std::nullopt},
        IntegerRow{"EmbeddedNul",
                   std::string("1\0"
                               "2",
                               3),
                   std::nullopt},
        IntegerRow{"FullWidthDigit", "\xEF\xBC\x91", std::nullopt}),
    tests::RowName());

TEST(FormatProfileIntegerTest, DecimalWithoutPlusOrLeadingZeros)
{
    EXPECT_EQ(formatProfileInteger(0), "0");
    EXPECT_EQ(formatProfileInteger(100), "100");
    EXPECT_EQ(formatProfileInteger(-16), "-16");
    // Min has no positive counterpart in 32 bits, so a formatter that negates first would overflow
    // here.
    EXPECT_EQ(formatProfileInteger(Min), "-2147483648");
    EXPECT_EQ(formatProfileInteger(Max), "2147483647");
}

// What is written reads back, across the whole range.
TEST(FormatProfileIntegerTest, RoundTrips)
{
    // The counter is 64 bits wide because the step past Max would overflow 32. The range spans
    // 65,535 steps of 65,537, so the loop tries 65,536 values and lands exactly on Max.
    for (std::int64_t v = Min; v <= Max; v += 65'537) {
        const auto value = static_cast<std::int32_t>(v);
        ASSERT_EQ(parseProfileInteger(formatProfileInteger(value)), value);
    }
    // The neighbours of the limits and of zero, which the stride above mostly steps over.
    for (std::int32_t v : {Min, Min + 1, -1, 0, 1, Max - 1, Max})
        EXPECT_EQ(parseProfileInteger(formatProfileInteger(v)), v);
}

} // namespace
