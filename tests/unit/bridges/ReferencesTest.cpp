// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/bridges/References.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

namespace {

// Turns readings as a user sees them into chapter spans and checks the references built from
// those: a verse list and a first chapter for Xiphos, and the bare first chapter. A reading
// without chapters must give no reference at all.
struct ReferencesCase {
    const char *name;
    const char *reading;
    const char *verseList;
    const char *firstChapter;
};

class References : public testing::TestWithParam<ReferencesCase> {};

TEST_P(References, NameTheWholeReadingAndItsFirstChapter)
{
    const auto spans = reading::chapterSpans(GetParam().reading);
    // Stops before the dereference below if the reading does not parse.
    ASSERT_TRUE(spans);
    const auto xiphos = bridges::xiphosReferences(*spans);
    ASSERT_TRUE(xiphos);
    EXPECT_EQ(xiphos->verseList, GetParam().verseList);
    EXPECT_EQ(xiphos->firstChapter, std::string("sword:///") + GetParam().firstChapter);
    EXPECT_EQ(bridges::firstChapterReference(*spans), GetParam().firstChapter);
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, References,
    testing::Values(
        ReferencesCase{"Range", "Genesis 1-4", "sword:///Gen 1-4", "Gen 1"},
        // Without a dash Xiphos would only move its text pane and keep the old verse list.
        ReferencesCase{"OneChapter", "Psalms 119", "sword:///Ps 119-119", "Ps 119"},
        ReferencesCase{"WholeBook", "Haggai", "sword:///Hag 1-2", "Hag 1"},
        ReferencesCase{"BookOfOneChapter", "Jude 1", "sword:///Jude 1-1", "Jude 1"},
        ReferencesCase{"TwoBooks", "Obadiah, Jonah", "sword:///Obad 1-1; Jonah 1-4", "Obad 1"},
        ReferencesCase{"NumberedBooks", "2 John, 3 John, Jude",
                       "sword:///2John 1-1; 3John 1-1; Jude 1-1", "2John 1"},
        ReferencesCase{"BlanksInTheName", "Song of Songs 5-8", "sword:///Song 5-8", "Song 5"}),
    tests::RowName());

TEST(References, NoneForNoChapters)
{
    EXPECT_EQ(bridges::xiphosReferences({}), std::nullopt);
    EXPECT_EQ(bridges::firstChapterReference({}), std::nullopt);
}

} // namespace
