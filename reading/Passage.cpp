// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Passage.h"

#include "platform/text/Ascii.h"

#include <algorithm>
#include <array>

namespace reading {
namespace {

// Turns the text of a reading into checked chapter ranges. chapterSpans cuts the text at its
// separators, spanOfPart splits each piece into a book and its chapters, and the table below
// supplies the valid names and the highest chapter of each book. Parsing is all or nothing: one
// bad piece voids the whole reading. The find functions return pointers into this constant table,
// so they stay valid for the whole run and nobody frees them.
constexpr std::array<Book, 66> Books{{
    {"Genesis", "Gen", 50},
    {"Exodus", "Exod", 40},
    {"Leviticus", "Lev", 27},
    {"Numbers", "Num", 36},
    {"Deuteronomy", "Deut", 34},
    {"Joshua", "Josh", 24},
    {"Judges", "Judg", 21},
    {"Ruth", "Ruth", 4},
    {"1 Samuel", "1Sam", 31},
    {"2 Samuel", "2Sam", 24},
    {"1 Kings", "1Kgs", 22},
    {"2 Kings", "2Kgs", 25},
    {"1 Chronicles", "1Chr", 29},
    {"2 Chronicles", "2Chr", 36},
    {"Ezra", "Ezra", 10},
    {"Nehemiah", "Neh", 13},
    {"Esther", "Esth", 10},
    {"Job", "Job", 42},
    {"Psalms", "Ps", 150},
    {"Proverbs", "Prov", 31},
    {"Ecclesiastes", "Eccl", 12},
    {"Song of Songs", "Song", 8},
    {"Isaiah", "Isa", 66},
    {"Jeremiah", "Jer", 52},
    {"Lamentations", "Lam", 5},
    {"Ezekiel", "Ezek", 48},
    {"Daniel", "Dan", 12},
    {"Hosea", "Hos", 14},
    {"Joel", "Joel", 3},
    {"Amos", "Amos", 9},
    {"Obadiah", "Obad", 1},
    {"Jonah", "Jonah", 4},
    {"Micah", "Mic", 7},
    {"Nahum", "Nah", 3},
    {"Habakkuk", "Hab", 3},
    {"Zephaniah", "Zeph", 3},
    {"Haggai", "Hag", 2},
    {"Zechariah", "Zech", 14},
    {"Malachi", "Mal", 4},
    {"Matthew", "Matt", 28},
    {"Mark", "Mark", 16},
    {"Luke", "Luke", 24},
    {"John", "John", 21},
    {"Acts", "Acts", 28},
    {"Romans", "Rom", 16},
    {"1 Corinthians", "1Cor", 16},
    {"2 Corinthians", "2Cor", 13},
    {"Galatians", "Gal", 6},
    {"Ephesians", "Eph", 6},
    {"Philippians", "Phil", 4},
    {"Colossians", "Col", 4},
    {"1 Thessalonians", "1Thess", 5},
    {"2 Thessalonians", "2Thess", 3},
    {"1 Timothy", "1Tim", 6},
    {"2 Timothy", "2Tim", 4},
    {"Titus", "Titus", 3},
    {"Philemon", "Phlm", 1},
    {"Hebrews", "Heb", 13},
    {"James", "Jas", 5},
    {"1 Peter", "1Pet", 5},
    {"2 Peter", "2Pet", 3},
    {"1 John", "1John", 5},
    {"2 John", "2John", 1},
    {"3 John", "3John", 1},
    {"Jude", "Jude", 1},
    {"Revelation", "Rev", 22},
}};

// A chapter number: 1 to 3 decimal digits, the first not 0. Gives 0 for anything else.
int chapterNumber(std::string_view text)
{
    // Three digits are enough for the longest book, which has 150 chapters, and refusing a leading
    // 0 leaves one spelling for each number.
    if (text.empty() || text.size() > 3 || text.front() == '0')
        return 0;
    // A negative result from decimalValue becomes 0, the one value that callers test for.
    return std::max(platform::decimalValue(text), 0); // [1, 999]
}

// Reads one piece such as "1 John 2-4": the whole text is no book, so it is cut at its last blank
// into "1 John" and "2-4", giving chapters 2 to 4. The whole piece has to be tried as a name
// first, or "Song of Songs" would be cut into "Song of" and "Songs" and refused.
std::optional<ChapterSpan> spanOfPart(std::string_view part)
{
    // Book names hold blanks ("Song of Songs", "1 John"); the chapters, if any, follow the last.
    const Book *book = findBook(part);
    std::string_view chapters;
    if (!book) {
        const auto blank = part.rfind(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        book = findBook(part.substr(0, blank));
        chapters = part.substr(blank + 1);
        // "Genesis " is no passage: a blank is followed by chapters or by more of the name.
        if (!book || chapters.empty())
            return std::nullopt;
    }

    // Without chapters the span is the whole book: "Ruth" gives 1 to 4.
    int first = 1;
    int last = book->chapters;
    if (!chapters.empty()) {
        const auto dash = chapters.find('-');
        // Without a dash, substr takes everything up to the end, so "Psalms 23" gives 23 for both
        // ends.
        first = chapterNumber(chapters.substr(0, dash));
        last = dash == std::string_view::npos ? first : chapterNumber(chapters.substr(dash + 1));
        // Only `first` is compared with 0: once it is at least 1, a bad `last` of 0 fails as
        // smaller than `first`. What passes keeps 1 <= first <= last <= book->chapters.
        if (first == 0 || last < first || last > book->chapters)
            return std::nullopt;
    }
    return ChapterSpan{std::string(book->name), std::string(book->osisId), first, last};
}

} // namespace

std::span<const Book> books()
{
    return Books;
}

// The match is exact, case and blanks included: "genesis" finds nothing.
const Book *findBook(std::string_view name)
{
    for (const Book &book : Books) {
        if (book.name == name)
            return &book;
    }
    return nullptr;
}

const Book *findBookByOsisId(std::string_view osisId)
{
    for (const Book &book : Books) {
        if (book.osisId == osisId)
            return &book;
    }
    return nullptr;
}

std::optional<std::vector<ChapterSpan>> chapterSpans(std::string_view reading)
{
    constexpr std::string_view Separator = ", ";
    std::vector<ChapterSpan> spans;
    for (;;) {
        // The separator is a comma and one blank. "Genesis 1, Exodus 2" gives two spans, while
        // "Genesis 1,Exodus 2" stays one piece and is refused.
        const auto end = reading.find(Separator);
        const std::optional<ChapterSpan> span = spanOfPart(reading.substr(0, end));
        // An empty piece fails here as well, so an empty reading or one that ends in the separator
        // gives nothing, not an empty list.
        if (!span)
            return std::nullopt;
        spans.push_back(*span);
        // The last piece has to return before remove_prefix, as `end` is then npos and no offset
        // into the text.
        if (end == std::string_view::npos)
            return spans;
        reading.remove_prefix(end + Separator.size());
    }
}

} // namespace reading
