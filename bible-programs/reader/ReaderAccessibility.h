// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

class QTextBrowser;
class QWidget;

namespace reader {

// Lets screen readers meet the reader's `window` as a frame named after its title and its
// `passage` view as a document of headings and paragraphs (see PassageAccessible), for as long
// as each lives. Call once both are made.
void makeAccessible(QWidget *window, QTextBrowser *passage);

} // namespace reader
