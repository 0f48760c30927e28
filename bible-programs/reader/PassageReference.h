// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "reading/Passage.h"

#include <optional>
#include <string>
#include <vector>

// References to verses as a reader writes them, and the chapters around a passage. Plain C++.

namespace reader {

// Verse firstVerse of firstChapter to verse lastVerse of lastChapter, both included, of one
// book. A lastVerse of 0 is the end of lastChapter: with firstVerse 1, the span is whole
// chapters.
struct VerseSpan {
    std::string book;   // as the schedule writes it, or as the Bible library names a book
                        // outside the schedule's 66
    std::string osisId; // the OSIS book id
    int firstChapter = 1;
    int firstVerse = 1;
    int lastChapter = 1;
    int lastVerse = 0;

    bool wholeChapters() const { return firstVerse == 1 && lastVerse == 0; }
    bool operator==(const VerseSpan &) const = default;
};

// The same chapters as verse spans of whole chapters.
std::vector<VerseSpan> verseSpans(const std::vector<reading::ChapterSpan> &chapters);

// `spans` written as a reader would, joined by ", ": whole chapters as the schedule writes them
// ("Genesis 1-4", "Psalms 119", "Jude"), verses with a colon ("Psalms 119:89-176", "John 3:16",
// "Matthew 5:3-7:29"), and the verses of a book of one chapter by number alone ("Jude 3-5").
std::string referenceText(const std::vector<VerseSpan> &spans);

// The chapter before (step -1) or after (step +1) `chapter` of the book `osisId`, across the
// books of the schedule, as a reading of one chapter ("Genesis 5", "Malachi 4", "Jude"); none
// before Genesis 1, after Revelation 22, or for a book that is not among the 66.
std::optional<std::string> neighbourChapter(const std::string &osisId, int chapter, int step);

} // namespace reader
