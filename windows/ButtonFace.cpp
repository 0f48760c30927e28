// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ButtonFace.h"

#include "platform/vcl/ButtonGroup.h"
#include "windows/Pictures.h"

namespace win32ui {

void drawButtonGroup(HDC dc, const RECT &button, const char *glyph, std::wstring_view caption,
                     int margin, int spacing, bool glyphRight, int shift)
{
    const Picture *picture = glyph ? &storedPicture(glyph) : nullptr;
    platform::GroupSize glyphSize;
    if (picture)
        glyphSize = {picture->width, picture->height};
    platform::GroupSize captionSize;
    if (!caption.empty()) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, caption.data(), static_cast<int>(caption.size()), &extent);
        captionSize = {extent.cx, extent.cy};
    }
    const platform::GroupPlaces places =
        platform::placeButtonGroup({button.right - button.left, button.bottom - button.top},
                                   glyphSize, captionSize, margin, spacing, glyphRight);
    const int left = button.left + shift;
    const int top = button.top + shift;
    if (picture) {
        const RECT target{left + places.glyphLeft, top + places.glyphTop,
                          left + places.glyphLeft + picture->width,
                          top + places.glyphTop + picture->height};
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        drawPicture(dc, *picture, target, &face);
    }
    if (!caption.empty()) {
        RECT room{left + places.captionLeft, top + places.captionTop,
                  left + places.captionLeft + captionSize.width,
                  top + places.captionTop + captionSize.height};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &room,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
}

} // namespace win32ui
