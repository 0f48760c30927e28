// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

class QComboBox;
class QTextBrowser;
class QWidget;

namespace reader {

// Lets screen readers meet the reader's `window` as a frame named after its title, its
// `passage` view as a document of headings and paragraphs (see PassageAccessible) and its
// `translation` box by its name (see TranslationBoxAccessible), for as long as each lives. Call
// once all three are made.
void makeAccessible(QWidget *window, QTextBrowser *passage, QComboBox *translation);

} // namespace reader
