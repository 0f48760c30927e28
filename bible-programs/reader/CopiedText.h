// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/reader/PassageReader.h"
#include "bible-programs/reader/PassageReference.h"

#include <QString>
#include <QTextCursor>

#include <vector>

namespace reader {

// The selection of `cursor` as Copy puts it on the clipboard: its text, then the verses it
// touches and the translation `abbreviation`, "… (Genesis 1:1-3, KJV)"; the text alone when the
// document is no passage (no `verseStarts`). `spans` are the verses of the passage shown, whose
// books' names the reference takes.
QString copiedText(const QTextCursor &cursor, const std::vector<VerseStart> &verseStarts,
                   const std::vector<VerseSpan> &spans, const QString &abbreviation);

} // namespace reader
