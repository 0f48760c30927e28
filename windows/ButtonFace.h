// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <windows.h>

#include <string_view>

namespace win32ui {

// Draws an owner-drawn push button as the system draws its own: the face (pushed while held),
// a default button's black frame when `defaultFrame`, the glyph (a stored picture by name, or
// none) and caption in `font` where the Linux button puts them (platform::placeButtonGroup),
// moved a pixel right and down while pushed, and the focus rectangle while it has the focus.
// The glyph's ground shows the button's face.
void drawPushButton(const DRAWITEMSTRUCT &item, HFONT font, bool defaultFrame, const char *glyph,
                    std::wstring_view caption, int margin, int spacing, bool glyphRight);

} // namespace win32ui
