// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "WordsOfChrist.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace reader {
namespace {

std::atomic<unsigned> passageGround{0xffffff};

bool isDark(unsigned rgb)
{
    const unsigned r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    // HSL lightness, as the palette's own test for a dark window reads it: [0, 255].
    const unsigned lightness = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    return lightness < 128;
}

// WCAG's relative luminance: [0, 1].
double luminance(unsigned rgb)
{
    const auto channel = [](unsigned value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xff) + 0.7152 * channel((rgb >> 8) & 0xff)
        + 0.0722 * channel(rgb & 0xff);
}

// The contrast that body text needs (WCAG AA).
constexpr double Readable = 4.5;

} // namespace

double contrastRatio(unsigned a, unsigned b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString wordsOfChristColour(unsigned background)
{
    unsigned red = 0;
    if (!isDark(background)) {
        // The red of print, darkened on a greyer page until it reads.
        for (unsigned r = 0xb0; r >= 0x60; r -= 0x08) {
            red = r << 16;
            if (contrastRatio(red, background) >= Readable)
                break;
        }
    } else {
        // A light red (#ff7b7b), paled on a lighter dark until it reads.
        for (unsigned gb = 0x7b; gb <= 0xcb; gb += 0x08) {
            red = 0xff0000 | gb << 8 | gb;
            if (contrastRatio(red, background) >= Readable)
                break;
        }
    }
    return QStringLiteral("#%1").arg(red, 6, 16, QLatin1Char('0'));
}

bool setPassageBackground(unsigned rgb)
{
    const unsigned before = passageGround.exchange(rgb & 0xffffff);
    return wordsOfChristColour(before) != wordsOfChristColour(rgb);
}

unsigned passageBackground()
{
    return passageGround.load();
}

} // namespace reader
