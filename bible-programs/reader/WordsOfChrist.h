// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QString>

namespace reader {

// The colour of the words of Christ on a background of `background` (0xRRGGBB), as CSS
// ("#rrggbb"): the dark red of print (#b00000) on white, darker on a greyer light background,
// and a light red (#ff7b7b on the dark greys of dark themes, paler on lighter ones) on a dark
// background, where the dark red is dim: each with a contrast of at least 4.5:1 where a red
// can have it (not on a grey near the middle).
QString wordsOfChristColour(unsigned background);

// WCAG's contrast ratio of two colours 0xRRGGBB: [1, 21].
double contrastRatio(unsigned a, unsigned b);

// The background that passages are shown on, as the reader window's palette has it (0xRRGGBB;
// white until set). Set on the window's thread, read by passageStyleSheet on any thread.
// Returns whether the colour of the words of Christ changes with it.
bool setPassageBackground(unsigned background);
unsigned passageBackground();

} // namespace reader
