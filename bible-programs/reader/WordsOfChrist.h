// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QString>

namespace reader {

// The colour of the words of Christ on a background of `background` (0xRRGGBB), as CSS: the
// dark red of print on paper (#b00000) on a light background, and a lighter red on a dark one,
// where the dark red is dim.
QString wordsOfChristColour(unsigned background);

// The background that passages are shown on, as the reader window's palette has it (0xRRGGBB;
// white until set). Set on the window's thread, read by passageStyleSheet on any thread.
// Returns whether the colour of the words of Christ changes with it.
bool setPassageBackground(unsigned background);
unsigned passageBackground();

} // namespace reader
