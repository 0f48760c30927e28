// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "reading/Passage.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The references that the bridges hand a Bible program for a reading. Books are written by
// their OSIS ids, which the programs' Bible library reads under every locale.

namespace bridges {

// What Xiphos is given for one reading: two references in its sword:/// form.
struct XiphosReferences {
    // Fills the verse list with every verse of the reading: each span as "<book> <first>-<last>"
    // (a range also for one chapter; a reference without a dash only moves the text pane),
    // spans separated by "; ". "Obadiah, Jonah" -> "sword:///Obad 1-1; Jonah 1-4".
    std::string verseList;
    // Moves the text pane to the reading's first chapter: "sword:///Obad 1".
    std::string firstChapter;

    bool operator==(const XiphosReferences &) const = default;
};

// The two references for `spans`; nothing for an empty list.
std::optional<XiphosReferences> xiphosReferences(std::span<const reading::ChapterSpan> spans);

// The reading's first chapter as a plain reference, "<book> <chapter>" ("Ps 119"), as
// BibleTime's --open-default-bible takes it; nothing for an empty list.
std::optional<std::string> firstChapterReference(std::span<const reading::ChapterSpan> spans);

} // namespace bridges
