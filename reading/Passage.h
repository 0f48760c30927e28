// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Readings of the schedule as passages of the Bible: which chapters of which books a reading
// names. Plain C++, no Qt and no Bible library, so that every Bible-program side can use it.

namespace reading {

// One book of the 66 of the Protestant canon, with its chapter count in the King James
// versification.
struct Book {
    std::string_view name;   // as the schedule writes it: "Song of Songs", "1 Samuel", "Psalms"
    std::string_view osisId; // the OSIS book id: "Song", "1Sam", "Ps"
    int chapters;            // [1, 150]
};

// The 66 books in canonical order, Genesis first and Revelation last.
std::span<const Book> books();

// The book that the schedule calls `name` (exactly, case and blanks included), or nullptr.
const Book *findBook(std::string_view name);

// The book whose OSIS id is `osisId` ("Gen", "1Cor"), or nullptr.
const Book *findBookByOsisId(std::string_view osisId);

// Chapters firstChapter to lastChapter, both included, of one book.
struct ChapterSpan {
    std::string book;   // the book's name as the schedule writes it
    std::string osisId; // its OSIS id
    int firstChapter;   // [1, lastChapter]
    int lastChapter;    // [firstChapter, the book's chapter count]

    bool operator==(const ChapterSpan &) const = default;
};

// The chapters that `reading` names, in the order it names them. A reading is one or more
// parts separated by ", ", each part a book name as the schedule writes it, optionally followed
// by " <chapter>" or " <first>-<last>" (decimal, no sign, no leading zero):
//   "Genesis 1-4"           -> Genesis 1..4
//   "Psalms 119"            -> Psalms 119..119
//   "Haggai"                -> Haggai 1..2 (a book alone is the whole book)
//   "2 John, 3 John, Jude"  -> three spans of one chapter each
// Gives std::nullopt, never a partial list, for anything that is not such a passage: an empty
// text, "Leap Year", an unknown book, chapter 0, a chapter past the book's end ("Genesis 51"),
// a reversed range ("Genesis 4-1"), other separators, blanks at either end, or any other text.
std::optional<std::vector<ChapterSpan>> chapterSpans(std::string_view reading);

} // namespace reading
