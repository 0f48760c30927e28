// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "WordsOfChrist.h"

#include <algorithm>
#include <atomic>

namespace reader {
namespace {

std::atomic<unsigned> background{0xffffff};

bool isDark(unsigned rgb)
{
    const unsigned r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    // HSL lightness, as the palette's own test for a dark window reads it: [0, 255].
    const unsigned lightness = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    return lightness < 128;
}

} // namespace

QString wordsOfChristColour(unsigned rgb)
{
    // #ff7b7b keeps a contrast above 4.5:1 on the dark greys of dark themes (6.2:1 on #242424,
    // 4.9:1 on #353535), where #b00000 has 2.1:1 and 1.7:1.
    return isDark(rgb) ? QStringLiteral("#ff7b7b") : QStringLiteral("#b00000");
}

bool setPassageBackground(unsigned rgb)
{
    const unsigned before = background.exchange(rgb & 0xffffff);
    return wordsOfChristColour(before) != wordsOfChristColour(rgb);
}

unsigned passageBackground()
{
    return background.load();
}

} // namespace reader
