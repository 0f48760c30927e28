// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ButtonGroup.h"

namespace platform {

// Computes where a button's glyph and caption go. A margin or spacing of -1 is first replaced by a
// share of the free width, then the pair is laid out from the left edge, or from the right for
// glyphRight.
GroupPlaces placeButtonGroup(GroupSize button, GroupSize glyph, GroupSize caption, int margin,
                             int spacing, bool glyphRight)
{
    if (caption.isEmpty() || glyph.isEmpty())
        spacing = 0;
    if (margin == -1) {
        if (spacing == -1) {
            // Width 100, glyph 16 and caption 40 leave 44: margin and spacing become 14, and the
            // remainder stays at the far edge.
            const int total = glyph.width + caption.width;
            margin = (button.width - total) / 3;
            spacing = margin;
        } else {
            const int total = glyph.width + spacing + caption.width;
            // With spacing 4 the same sizes give (100 - 60 + 1) / 2 = 20; the added 1 puts an odd
            // leftover pixel before the group.
            margin = (button.width - total + 1) / 2;
        }
    } else if (spacing == -1) {
        // Margin 10 leaves 74 beyond the glyph, so the caption is centred there with spacing 17.
        const int room = button.width - (margin + glyph.width);
        spacing = (room - caption.width) / 2;
    }

    // The centred left positions last only when both parts are empty; the tops are final.
    GroupPlaces places{(button.width - glyph.width + 1) / 2, (button.height - glyph.height + 1) / 2,
                       (button.width - caption.width + 1) / 2,
                       (button.height - caption.height + 1) / 2};
    if (!glyph.isEmpty() || !caption.isEmpty()) {
        if (glyphRight) {
            places.glyphLeft = button.width - margin - glyph.width;
            places.captionLeft = places.glyphLeft - spacing - caption.width;
        } else {
            places.glyphLeft = margin;
            places.captionLeft = margin + glyph.width + spacing;
        }
    }
    return places;
}

} // namespace platform
