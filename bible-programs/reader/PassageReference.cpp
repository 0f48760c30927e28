// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "PassageReference.h"

namespace reader {

namespace {

// Turns chapter spans into verse spans, writes verse spans as readable references, and steps from
// a chapter to the one before or after it. The functions keep no state; book names and chapter
// counts come from the reading tables. Throughout, a book of a single chapter is written without
// its chapter number.
bool onlyOneChapter(const VerseSpan &span)
{
    const reading::Book *book = reading::findBookByOsisId(span.osisId);
    return book && book->chapters == 1;
}

std::string chapterName(const reading::Book &book, int chapter)
{
    return book.chapters == 1 ? std::string(book.name)
                              : std::string(book.name) + ' ' + std::to_string(chapter);
}

// Chapters 1 to 3 whole give "Genesis 1-3", verses 16 to 18 of one chapter "John 3:16-18", and a
// span across chapters "Genesis 1:5-2:3".
std::string spanText(const VerseSpan &span)
{
    const std::string first = std::to_string(span.firstChapter);
    const std::string last = std::to_string(span.lastChapter);
    if (span.wholeChapters()) {
        if (onlyOneChapter(span))
            return span.book;
        return span.book + ' ' + first + (span.firstChapter == span.lastChapter ? "" : '-' + last);
    }
    // A span that ends with its chapter still names its last verse: the end is a number here.
    const std::string lastVerse = std::to_string(span.lastVerse);
    std::string text = span.book + ' ';
    if (onlyOneChapter(span) && span.firstChapter == 1 && span.lastChapter == 1)
        text += std::to_string(span.firstVerse);
    else
        text += first + ':' + std::to_string(span.firstVerse);
    if (span.firstChapter != span.lastChapter)
        return text + '-' + last + ':' + lastVerse;
    if (span.firstVerse != span.lastVerse)
        text += '-' + lastVerse;
    return text;
}

} // namespace

std::vector<VerseSpan> verseSpans(const std::vector<reading::ChapterSpan> &chapters)
{
    std::vector<VerseSpan> spans;
    spans.reserve(chapters.size());
    // Verse 1 to verse 0 stands for whole chapters: a last verse of 0 means the end of the last
    // chapter, whose length need not be known here.
    for (const reading::ChapterSpan &chapter : chapters)
        spans.push_back(
            {chapter.book, chapter.osisId, chapter.firstChapter, 1, chapter.lastChapter, 0});
    return spans;
}

std::string referenceText(const std::vector<VerseSpan> &spans)
{
    std::string text;
    for (const VerseSpan &span : spans) {
        if (!text.empty())
            text += ", ";
        text += spanText(span);
    }
    return text;
}

// Expects a step of 1 or -1, since the same step moves the chapter and, past either end of the
// book, the book. Null for an unknown book and beyond the first or last book.
std::optional<std::string> neighbourChapter(const std::string &osisId, int chapter, int step)
{
    const auto books = reading::books();
    const reading::Book *book = reading::findBookByOsisId(osisId);
    if (!book)
        return std::nullopt;
    const int next = chapter + step;
    if (next >= 1 && next <= book->chapters)
        return chapterName(*book, next);
    // The subtraction holds only because the found book is an element of the same table.
    const auto index = book - books.data() + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(books.size()))
        return std::nullopt;
    const reading::Book &neighbour = books[static_cast<std::size_t>(index)];
    // Going back enters the previous book at its last chapter, going forward the next at chapter
    // 1.
    return chapterName(neighbour, step < 0 ? neighbour.chapters : 1);
}

} // namespace reader
