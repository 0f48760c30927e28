// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "CopiedText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <iterator>
#include <string>

namespace reader {

namespace {

// The verse that `block` of a passage is in: the last that begins at or before it, else, before
// the first verse (in a heading), the first.
const VerseStart *verseAt(const std::vector<VerseStart> &starts, int block)
{
    // Null tells copiedText that the document has no verses, and it then leaves the reference out.
    if (starts.empty())
        return nullptr;
    // The search needs `starts` in ascending order of block. With verses that begin at blocks 2, 3
    // and 5, block 4 finds the entry for 5 and steps back to 3, while block 1 finds the very first
    // entry, has nothing to step back to and takes the verse at block 2.
    const auto after =
        std::upper_bound(starts.begin(), starts.end(), block,
                         [](int b, const VerseStart &start) { return b < start.block; });
    return after == starts.begin() ? &starts.front() : &*std::prev(after);
}

} // namespace

QString copiedText(const QTextCursor &cursor, const std::vector<VerseStart> &verseStarts,
                   const std::vector<VerseSpan> &spans, const QString &abbreviation)
{
    QString text = cursor.selection().toPlainText();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text = text.trimmed();
    // A cursor without a selection ends here with an empty string, so no reference is ever put out
    // on its own.
    if (text.isEmpty() || spans.empty())
        return text;
    const QTextDocument &document = *cursor.document();
    const auto blockOf = [&document](int position) {
        return document.findBlock(position).blockNumber();
    };
    const VerseStart *first = verseAt(verseStarts, blockOf(cursor.selectionStart()));
    // The end of a selection is the position after its last character, so one that stops exactly
    // where the next verse's block begins would count that verse too. If verse 3 begins at
    // position 120, a selection from 80 to 120 is looked up at 119, still in verse 2. The maximum
    // keeps the lookup from falling before the start.
    const VerseStart *last =
        verseAt(verseStarts, blockOf(std::max(cursor.selectionStart(), cursor.selectionEnd() - 1)));
    if (!first || !last)
        return text;
    // The first span with the same OSIS id gives the name; a book that is in no span goes by its
    // id.
    const auto bookName = [&spans](const QString &osisId) {
        for (const VerseSpan &span : spans) {
            if (QString::fromStdString(span.osisId) == osisId)
                return span.book;
        }
        return osisId.toStdString();
    };
    const auto verse = [&](const VerseStart &at) {
        return VerseSpan{bookName(at.osisId), at.osisId.toStdString(),
                         at.chapter,          at.verse,
                         at.chapter,          at.verse};
    };
    std::string reference;
    if (first->osisId == last->osisId) {
        // Within one book a single span is stretched from the first verse to the last, so that
        // referenceText can shorten it. A span holds only one book, so a selection across two
        // books is written as two references with an en dash between them.
        VerseSpan span = verse(*first);
        span.lastChapter = last->chapter;
        span.lastVerse = last->verse;
        reference = referenceText({span});
    } else {
        reference = referenceText({verse(*first)}) + "\u2013" + referenceText({verse(*last)});
    }
    return text + QStringLiteral(" (") + QString::fromStdString(reference) + QStringLiteral(", ")
        + abbreviation + QLatin1Char(')');
}

} // namespace reader
