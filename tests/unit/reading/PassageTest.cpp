// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "reading/Passage.h"

#include "schedule/Readings.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <numeric>

using reading::ChapterSpan;

namespace {

// Checks that a reading is turned into spans of chapters or refused as a whole, and that the table
// of books behind it is sound. chapterSpans is tried on single texts first, then on the rows of
// the real schedule, whose chapters are added up. The last test sums the chapters of the books and
// looks each book up by its name and by its OSIS id.
struct SpansCase {
    const char *name;
    const char *reading;
    std::optional<std::vector<ChapterSpan>> spans;
};

class ChapterSpans : public testing::TestWithParam<SpansCase> {};

TEST_P(ChapterSpans, AreTheChaptersTheReadingNames)
{
    // The optionals are compared whole: a refusal equals only None, so an empty list of spans
    // would fail as well.
    EXPECT_EQ(reading::chapterSpans(GetParam().reading), GetParam().spans);
}

using Spans = std::vector<ChapterSpan>;
const std::nullopt_t None = std::nullopt;

// A span holds the name, the OSIS id, and the first and last chapter. A book without numbers
// stands for all its chapters, so "Haggai" gives 1 to 2. Names must match to the letter, and parts
// are separated by a comma and exactly one blank.
INSTANTIATE_TEST_SUITE_P(
    Passage, ChapterSpans,
    testing::Values(
        SpansCase{"Range", "Genesis 1-4", Spans{{"Genesis", "Gen", 1, 4}}},
        SpansCase{"OneChapter", "Psalms 119", Spans{{"Psalms", "Ps", 119, 119}}},
        SpansCase{"WholeBook", "Haggai", Spans{{"Haggai", "Hag", 1, 2}}},
        SpansCase{"OneChapterBooks", "Obadiah, Jonah",
                  Spans{{"Obadiah", "Obad", 1, 1}, {"Jonah", "Jonah", 1, 4}}},
        SpansCase{
            "NumberedBooks", "2 John, 3 John, Jude",
            Spans{{"2 John", "2John", 1, 1}, {"3 John", "3John", 1, 1}, {"Jude", "Jude", 1, 1}}},
        SpansCase{"BlanksInName", "Song of Songs 5-8", Spans{{"Song of Songs", "Song", 5, 8}}},
        SpansCase{"NumberedBookWithChapters", "1 John 1-5", Spans{{"1 John", "1John", 1, 5}}},
        SpansCase{"LastChapter", "Revelation 22", Spans{{"Revelation", "Rev", 22, 22}}},
        SpansCase{"OnlyChapterOfOneChapterBook", "Jude 1", Spans{{"Jude", "Jude", 1, 1}}},
        SpansCase{"LeapDay", "Leap Year", None}, SpansCase{"Empty", "", None},
        SpansCase{"UnknownBook", "Hezekiah 1-2", None},
        SpansCase{"OtherSpelling", "Psalm 23", None}, SpansCase{"CaseDiffers", "genesis 1-4", None},
        // The library we read with quietly turns a chapter past the end into the next book's.
        SpansCase{"PastTheBooksEnd", "Genesis 51", None},
        SpansCase{"RangePastTheEnd", "Jude 1-2", None}, SpansCase{"ChapterZero", "Genesis 0", None},
        SpansCase{"RangeFromZero", "Genesis 0-4", None}, SpansCase{"Reversed", "Genesis 4-1", None},
        SpansCase{"LeadingZero", "Genesis 01", None}, SpansCase{"OpenRange", "Genesis 1-", None},
        SpansCase{"TwoDashes", "Genesis 1-2-3", None}, SpansCase{"Verse", "John 3:16", None},
        SpansCase{"DoubleBlank", "Genesis  1", None},
        SpansCase{"TrailingBlank", "Genesis 1 ", None},
        // A blank after a book alone once read as the whole book.
        SpansCase{"BookThenBlank", "Genesis ", None},
        SpansCase{"PartThenBlank", "Obadiah , Jonah", None},
        SpansCase{"TrailingSeparator", "Obadiah, ", None},
        SpansCase{"CommaWithoutBlank", "Obadiah,Jonah", None},
        // One bad part spoils the whole reading: never a partial passage.
        SpansCase{"OneBadPart", "Obadiah, Genesis 51", None},
        SpansCase{"Garbage", "\x01\xff[GoTo(\"x\")]", None}),
    tests::RowName());

TEST(Passage, EveryDayOfTheScheduleIsAPassageAndTheYearReadsTheWholeBible)
{
    schedule::ReadingTable table;
    schedule::fillReadings(table);
    int chapters = 0;
    // The loop ends before the leap-day row, whose text names no book; that it is refused is
    // checked after the loop.
    for (std::size_t row = 0; row < schedule::LeapDayRow; ++row) {
        const auto spans = reading::chapterSpans(table[row].view());
        // Fatal, since the loop below dereferences the spans.
        ASSERT_TRUE(spans) << "row " << row << ": " << table[row].view();
        // Both ends count, hence the 1 added: "Genesis 1-4" gives 4 - 1 + 1 = 4 chapters, "Psalms
        // 119" gives 1.
        for (const ChapterSpan &span : *spans)
            chapters += span.lastChapter - span.firstChapter + 1;
    }
    EXPECT_FALSE(reading::chapterSpans(table[schedule::LeapDayRow].view()));
    // 1,189 chapters, less Amos 4, which no row names, plus 1 Chronicles 11-12, read twice.
    EXPECT_EQ(chapters, 1189 - 1 + 2);
}

TEST(Passage, BooksAreTheCanonWithTheKingJamesChapterCounts)
{
    const auto books = reading::books();
    // Fatal, because the sums below step 39 books into the list.
    ASSERT_EQ(books.size(), 66u);
    const auto sum = [](auto first, auto last) {
        return std::accumulate(first, last, 0,
                               [](int n, const reading::Book &b) { return n + b.chapters; });
    };
    // 929 and 260 make the 1189 that the test of the schedule starts from.
    EXPECT_EQ(sum(books.begin(), books.begin() + 39), 929); // the Old Testament
    EXPECT_EQ(sum(books.begin() + 39, books.end()), 260);   // the New
    for (const reading::Book &book : books) {
        // Addresses are compared, not contents: both searches must return the very element that
        // books() shows, so books() has to be a view of the table and not a copy.
        EXPECT_EQ(reading::findBook(book.name), &book) << book.name;
        EXPECT_EQ(reading::findBookByOsisId(book.osisId), &book) << book.osisId;
    }
    EXPECT_EQ(reading::findBook("Psalms")->osisId, "Ps");
    // Null means not found. The table has this book as "Song of Songs", and another common title
    // is not taken for it.
    EXPECT_EQ(reading::findBook("Song of Solomon"), nullptr);
    EXPECT_EQ(reading::findBookByOsisId("Tob"), nullptr);
}

} // namespace
