// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace win32ui {

// A picture of the program's resources (the same XPM data as the Linux build's), as 32-bit
// pixels 0x00RRGGBB, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // The colour that a bitmap button shows its own face in: the bottom-left pixel's.
    std::uint32_t groundColour() const { return pixels[(height - 1) * width]; }
};

// "emblem", "left", "right", "ok", "banner" or "MAINICON"; an unknown name gives an empty
// picture.
const Picture &storedPicture(std::string_view name);

// Draws `picture` into `target`, stretched to its size. With `face`, pixels of the ground
// colour show `face` instead, as a bitmap button draws its glyph.
void drawPicture(HDC dc, const Picture &picture, const RECT &target,
                 const COLORREF *face = nullptr);

// The picture as an icon without transparent pixels, for the window's frame.
HICON makeIcon(const Picture &picture);

} // namespace win32ui
