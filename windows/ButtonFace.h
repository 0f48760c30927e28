// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <windows.h>

#include <string_view>

namespace win32ui {

// Draws a bitmap button's glyph (a stored picture by name, or none) and caption (in the font
// selected into `dc`) where the Linux button puts them (platform::placeButtonGroup), within
// `button`, moved by `shift` pixels right and down while the button is pushed. The glyph's
// ground shows the button's face.
void drawButtonGroup(HDC dc, const RECT &button, const char *glyph, std::wstring_view caption,
                     int margin, int spacing, bool glyphRight, int shift);

} // namespace win32ui
