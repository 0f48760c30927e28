// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "References.h"

namespace bridges {

namespace {

// Turns chapter spans into the reference strings handed to Bible programs. Both public functions
// build on firstChapterOf, so the verse list and the single reference write a book and its first
// chapter alike.
constexpr std::string_view Scheme = "sword:///";

// The span's first chapter, as "<OSIS id> <chapter>".
std::string firstChapterOf(const reading::ChapterSpan &span)
{
    return span.osisId + ' ' + std::to_string(span.firstChapter);
}

} // namespace

std::optional<XiphosReferences> xiphosReferences(std::span<const reading::ChapterSpan> spans)
{
    // This check also makes the dereference of firstChapterReference below valid.
    if (spans.empty())
        return std::nullopt;
    std::string list(Scheme);
    for (const reading::ChapterSpan &span : spans) {
        // Compares addresses, not values, so a repeated span still gets its separator.
        if (&span != &spans.front())
            list += "; ";
        list += firstChapterOf(span) + '-' + std::to_string(span.lastChapter);
    }
    return XiphosReferences{list, std::string(Scheme) + *firstChapterReference(spans)};
}

std::optional<std::string> firstChapterReference(std::span<const reading::ChapterSpan> spans)
{
    if (spans.empty())
        return std::nullopt;
    return firstChapterOf(spans.front());
}

} // namespace bridges
