// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "reading/GoToMacro.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

// Checks both directions of the GoTo macro: a reading is wrapped in it, and is taken out again
// only if the data has exactly that form with one NUL at its end. A round trip comes first, then a
// table of data that keeps to the form or departs from it.
TEST(GoToMacro, IsTheReadingInTheMacroAndReadsBackAsIt)
{
    EXPECT_EQ(reading::goToMacro("Genesis 1-4"), "[GoTo(\"Genesis 1-4\")]");
    // The bytes of the text as they are: a UTF-8 caption arrives as it was sent.
    const std::string song = "Hohelied 1-8 \xc3\xa4";
    // goToMacro adds no NUL itself, so the one that the reader demands is appended here.
    EXPECT_EQ(reading::readingFromGoTo(reading::goToMacro(song) + '\0'), song);
}

struct DataCase {
    const char *name;
    // A std::string, because the data may hold NULs: the s suffix counts them in, where a plain
    // literal would end at the first.
    std::string data;
    std::optional<std::string> reading;
};

class ReadingFromGoTo : public testing::TestWithParam<DataCase> {};

TEST_P(ReadingFromGoTo, IsFoundOnlyInExactlyOneMacroAndOneNul)
{
    EXPECT_EQ(reading::readingFromGoTo(GetParam().data), GetParam().reading);
}

// An empty reading is still a reading, not a refusal. In HeadAndTailOverlap one quote would have
// to serve both the 7 characters of the head and the 3 of the tail, but only 9 stand before the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    GoToMacro, ReadingFromGoTo,
    testing::Values(DataCase{"Reading", "[GoTo(\"Ruth 1-4\")]\0"s, "Ruth 1-4"},
                    DataCase{"EmptyReading", "[GoTo(\"\")]\0"s, ""},
                    DataCase{"NoNul", "[GoTo(\"Ruth 1-4\")]", std::nullopt},
                    DataCase{"TwoNuls", "[GoTo(\"Ruth 1-4\")]\0\0"s, std::nullopt},
                    DataCase{"NulInside", "[GoTo(\"Ruth\0 1-4\")]\0"s, std::nullopt},
                    DataCase{"QuoteInside", "[GoTo(\"Ruth\" 1-4\")]\0"s, std::nullopt},
                    DataCase{"OtherMacro", "[Open(\"Ruth 1-4\")]\0"s, std::nullopt},
                    DataCase{"HeadAndTailOverlap", "[GoTo(\")]\0"s, std::nullopt},
                    DataCase{"Nothing", ""s, std::nullopt},
                    DataCase{"NulAlone", "\0"s, std::nullopt},
                    DataCase{"BlankBefore", " [GoTo(\"Ruth 1-4\")]\0"s, std::nullopt}),
    tests::RowName());

} // namespace
