// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "schedule/Readings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the text of the reading table: chosen rows word for word, then the length, characters and
// uniqueness of all rows, and last how a single row cuts a text that is too long. The first two
// tests take their table from one helper, which fills a new one at each call and returns it by
// value.
schedule::ReadingTable filledTable()
{
    schedule::ReadingTable table;
    schedule::fillReadings(table);
    return table;
}

struct RowCase {
    std::size_t row;
    const char *text;
};

class ReadingRows : public testing::TestWithParam<RowCase> {};

TEST_P(ReadingRows, HoldsItsText)
{
    // Static, so that the cases run in one process share a table.
    static const schedule::ReadingTable table = filledTable();
    EXPECT_EQ(table[GetParam().row].view(), GetParam().text);
}

// The ends of the year, the turn of the testaments, and the rows whose form is unusual:
// overlapping and gapped neighbours, single chapters, whole books, the leap-day marker.
INSTANTIATE_TEST_SUITE_P(
    Schedule, ReadingRows,
    testing::Values(RowCase{0, "Genesis 1-4"}, RowCase{58, "Deuteronomy 24-27"},
                    RowCase{59, "Deuteronomy 28-29"}, RowCase{79, "1 Samuel 1-3"},
                    RowCase{120, "1 Chronicles 10-12"}, RowCase{121, "1 Chronicles 11-16"},
                    RowCase{177, "Psalms 119"}, RowCase{261, "Amos 1-3"}, RowCase{262, "Amos 5-9"},
                    RowCase{263, "Obadiah, Jonah"}, RowCase{269, "Haggai"},
                    RowCase{273, "Malachi 1-4"}, RowCase{274, "Matthew 1-4"},
                    RowCase{291, "Mark 14"}, RowCase{348, "Titus, Philemon"},
                    RowCase{357, "2 John, 3 John, Jude"}, RowCase{364, "Revelation 20-22"},
                    RowCase{365, "Leap Year"}),
    [](const auto &testCase) { return "Row" + std::to_string(testCase.param.row); });

TEST(Schedule, EveryRowIsFilledAndUnique)
{
    const schedule::ReadingTable table = filledTable();
    std::set<std::string> seen;
    for (const auto &row : table) {
        // The shortest row is "Haggai" with 6 characters, the longest "2 John, 3 John, Jude" with
        // 20.
        EXPECT_GE(row.size(), 6u);
        EXPECT_LE(row.size(), 20u);
        // insert reports false in second when the text is in the set already.
        EXPECT_TRUE(seen.insert(row.str()).second) << row.str() << " occurs twice";
        // The cast matters: isalnum is undefined for a negative char.
        for (char c : row.view())
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == ','
                        || c == '-')
                << row.str();
    }
}

TEST(Schedule, RowKeepsItsFirst25Characters)
{
    // One row takes all three texts, so each must replace the one before it completely. Of 26
    // letters the z is dropped without an error, and the empty text leaves nothing of the 25
    // behind.
    schedule::ReadingRow row;
    row.assign("2 John, 3 John, Jude");
    EXPECT_EQ(row.view(), "2 John, 3 John, Jude");
    row.assign("abcdefghijklmnopqrstuvwxyz"); // 26 characters
    EXPECT_EQ(row.view(), "abcdefghijklmnopqrstuvwxy");
    row.assign("");
    EXPECT_EQ(row.size(), 0u);
}

} // namespace
