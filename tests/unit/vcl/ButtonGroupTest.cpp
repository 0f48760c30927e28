// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Where a bitmap button puts its glyph and caption: the same test on Linux and, under wine, in
// the Windows build.

#include "platform/vcl/ButtonGroup.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

namespace {

struct GroupCase {
    const char *name;
    platform::GroupSize button;
    platform::GroupSize glyph;
    platform::GroupSize caption;
    int margin;
    int spacing;
    bool glyphRight;
    int glyphLeft;
    int captionLeft;
};

class Place : public testing::TestWithParam<GroupCase> {};

TEST_P(Place, PutsTheGroupWhereTheButtonDraws)
{
    const GroupCase &c = GetParam();
    const platform::GroupPlaces places =
        platform::placeButtonGroup(c.button, c.glyph, c.caption, c.margin, c.spacing, c.glyphRight);
    EXPECT_EQ(places.glyphLeft, c.glyphLeft);
    EXPECT_EQ(places.captionLeft, c.captionLeft);
    if (!c.glyph.isEmpty()) {
        EXPECT_EQ(places.glyphTop, (c.button.height - c.glyph.height + 1) / 2);
    }
    if (!c.caption.isEmpty()) {
        EXPECT_EQ(places.captionTop, (c.button.height - c.caption.height + 1) / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ButtonGroup, Place,
    testing::Values(
        // The arrows: 13 x 13 glyphs in 18 x 17 buttons; glyph-right sits one pixel further
        // left than glyph-left.
        GroupCase{"ArrowGlyphLeft", {18, 17}, {13, 13}, {}, -1, 4, false, 3, 16},
        GroupCase{"ArrowGlyphRight", {18, 17}, {13, 13}, {}, -1, 4, true, 2, 3},
        // A caption alone: the missing glyph counts as -1 wide, as the Linux button always had it.
        GroupCase{"CaptionAlone", {152, 20}, {}, {71, 16}, -1, 4, false, 41, 40},
        // The OK button: the tick two pixels in, the caption centred in the room right of it.
        GroupCase{"OkButton", {77, 27}, {18, 18}, {15, 13}, 2, -1, false, 2, 41},
        // Margin and spacing both -1: three equal gaps.
        GroupCase{"ThreeGaps", {80, 20}, {10, 10}, {20, 13}, -1, -1, false, 16, 42}),
    tests::RowName());

} // namespace
