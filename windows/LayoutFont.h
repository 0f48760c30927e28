// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <windows.h>

#include <string>

namespace win32ui {

// A font of the stored layouts: `face` at a character height of `height` pixels. "System" is
// bold by nature. Where the system puts another face in its place (wine has none of the old
// ones), the Linux windows' stand-in is taken when it is there (platform/vcl/FontFamilies.h),
// so that the captions fit and the About dialog's lines break as laid out. The caller deletes
// the font.
HFONT layoutFont(const wchar_t *face, int height, bool bold);

// The size of a label that sizes itself to its text in `font`: without word wrap, that of its
// one line; with it, `width` and the height of the lines that wrapping within `width` makes.
SIZE labelSize(HFONT font, const std::wstring &text, int width, bool wordWrap);

} // namespace win32ui
