// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/reader/WordsOfChrist.h"
#include "bible-programs/reader/BibleLibrary.h"

#include <gtest/gtest.h>

namespace {

// Checks the contrast formula on known pairs, then lets the same formula judge the colour picked
// for each background, and last looks for that colour in the style sheet. Colours are picked as
// "#rrggbb" text, which is turned back into a number for the formula. The background is kept
// between calls, so the order of calls in the last test matters.
unsigned rgbOf(const QString &css)
{
    return css.mid(1).toUInt(nullptr, 16);
}

TEST(WordsOfChrist, ContrastRatioAsWcagGivesIt)
{
    EXPECT_DOUBLE_EQ(reader::contrastRatio(0xffffff, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(reader::contrastRatio(0x777777, 0x777777), 1.0);
    EXPECT_NEAR(reader::contrastRatio(0xb00000, 0xffffff), 7.38, 0.01);
    EXPECT_NEAR(reader::contrastRatio(0xb00000, 0x353535), 1.66, 0.01);
}

// The red of print, #b00000, had a contrast of 1.7:1 on the dark grey of dark themes.
TEST(WordsOfChrist, ReadableOnLightAndDarkBackgrounds)
{
    for (const unsigned background :
         {0xffffffu, 0xf0f0f0u, 0xc0c0c0u, 0x505050u, 0x353535u, 0x2a2a2au, 0x242424u, 0u}) {
        SCOPED_TRACE(background);
        // 4.5:1 is the least contrast that WCAG level AA asks for text of normal size.
        EXPECT_GE(reader::contrastRatio(rgbOf(reader::wordsOfChristColour(background)), background),
                  4.5);
    }
    EXPECT_EQ(reader::wordsOfChristColour(0xffffff), QStringLiteral("#b00000"));
}

TEST(WordsOfChrist, ThePassageStyleFollowsTheBackground)
{
    EXPECT_TRUE(reader::setPassageBackground(0x242424));
    // Kept before the background changes again, since the sheet follows the last one set.
    const QString dark = reader::passageStyleSheet();
    EXPECT_FALSE(reader::setPassageBackground(0x353535)); // dark too: nothing to redo
    EXPECT_TRUE(reader::setPassageBackground(0xffffff));
    const QString light = reader::passageStyleSheet();
    EXPECT_TRUE(dark.contains(".wordsOfJesus { color: " + reader::wordsOfChristColour(0x242424)));
    EXPECT_TRUE(light.contains(".wordsOfJesus { color: #b00000; }"));
}

} // namespace
