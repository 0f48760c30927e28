// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/reader/BibleLibrary.h"
#include "bible-programs/reader/WordsOfChrist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// WCAG's relative luminance and contrast ratio of two colours 0xRRGGBB.
double luminance(unsigned rgb)
{
    const auto channel = [](unsigned value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xff) + 0.7152 * channel((rgb >> 8) & 0xff)
        + 0.0722 * channel(rgb & 0xff);
}

double contrast(unsigned a, unsigned b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

unsigned rgbOf(const QString &css)
{
    return css.mid(1).toUInt(nullptr, 16);
}

// The red of print, #b00000, had a contrast of 1.7:1 on the dark grey of dark themes.
TEST(WordsOfChrist, ReadableOnLightAndDarkBackgrounds)
{
    for (const unsigned background :
         {0xffffffu, 0xf0f0f0u, 0xc0c0c0u, 0x505050u, 0x353535u, 0x2a2a2au, 0x242424u, 0u}) {
        SCOPED_TRACE(background);
        EXPECT_GE(contrast(rgbOf(reader::wordsOfChristColour(background)), background), 4.5);
    }
    EXPECT_EQ(reader::wordsOfChristColour(0xffffff), QStringLiteral("#b00000"));
}

TEST(WordsOfChrist, ThePassageStyleFollowsTheBackground)
{
    EXPECT_TRUE(reader::setPassageBackground(0x242424));
    const QString dark = reader::passageStyleSheet();
    EXPECT_FALSE(reader::setPassageBackground(0x353535)); // dark too: nothing to redo
    EXPECT_TRUE(reader::setPassageBackground(0xffffff));
    const QString light = reader::passageStyleSheet();
    EXPECT_TRUE(dark.contains(".wordsOfJesus { color: " + reader::wordsOfChristColour(0x242424)));
    EXPECT_TRUE(light.contains(".wordsOfJesus { color: #b00000; }"));
}

} // namespace
