// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

// Where a bitmap button draws its glyph and its caption. Plain C++: the Linux button and the
// Windows one place them alike.

namespace platform {

struct GroupSize {
    int width = -1; // -1 (or any size without area) for no glyph or no caption
    int height = -1;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct GroupPlaces {
    int glyphLeft = 0;
    int glyphTop = 0;
    int captionLeft = 0;
    int captionTop = 0;
};

// The glyph and the caption as a group in a button of size `button`: `margin` pixels from the
// edge the glyph sits at (left, or right with `glyphRight`), `spacing` between them; a margin
// of -1 centres the group, and a spacing of -1 centres the caption in the room beside the glyph
// (both -1: three equal gaps). Each is centred top to bottom. A button with neither is left as
// centred.
GroupPlaces placeButtonGroup(GroupSize button, GroupSize glyph, GroupSize caption, int margin,
                             int spacing, bool glyphRight);

} // namespace platform
