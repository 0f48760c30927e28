// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ButtonFace.h"

#include "platform/vcl/ButtonGroup.h"
#include "windows/Pictures.h"

namespace win32ui {

namespace {

// The glyph and caption within `button`, moved by `shift` pixels right and down.
void drawButtonGroup(HDC dc, const RECT &button, const char *glyph, std::wstring_view caption,
                     int margin, int spacing, bool glyphRight, int shift)
{
    // A null `glyph` means a button without a picture; an unknown name gives an empty picture of
    // size 0 by 0, which drawPicture skips.
    const Picture *picture = glyph ? &storedPicture(glyph) : nullptr;
    platform::GroupSize glyphSize;
    if (picture)
        glyphSize = {picture->width, picture->height};
    platform::GroupSize captionSize;
    if (!caption.empty()) {
        SIZE extent{};
        // The extent is measured in the font selected into `dc`, so the caller must select the
        // button's font first.
        GetTextExtentPoint32W(dc, caption.data(), static_cast<int>(caption.size()), &extent);
        captionSize = {extent.cx, extent.cy};
    }
    const platform::GroupPlaces places =
        platform::placeButtonGroup({button.right - button.left, button.bottom - button.top},
                                   glyphSize, captionSize, margin, spacing, glyphRight);
    // The places are relative to the button's corner, and the shift is added only after placing,
    // so a press moves glyph and caption together without a new layout: a button at 10 with a
    // glyph place of 4 draws it at 14, and at 15 while pushed.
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
        // An opaque background would paint a box behind the letters, over the face.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &room,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
}

} // namespace

void drawPushButton(const DRAWITEMSTRUCT &item, HFONT font, bool defaultFrame, const char *glyph,
                    std::wstring_view caption, int margin, int spacing, bool glyphRight)
{
    RECT face = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    // The black frame takes the outermost pixel, so the face is drawn one pixel further in: a 75
    // by 25 button keeps 73 by 23.
    if (defaultFrame) {
        FrameRect(item.hDC, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&face, -1, -1);
    }
    DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    HGDIOBJ old = SelectObject(item.hDC, font);
    // The group is placed within the whole item, not the shrunken face, so gaining or losing the
    // default frame does not move the caption.
    drawButtonGroup(item.hDC, item.rcItem, glyph, caption, margin, spacing, glyphRight,
                    pushed ? 1 : 0);
    // The caller owns `font` and could not delete it while it is still selected here.
    SelectObject(item.hDC, old);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = face;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(item.hDC, &focus);
    }
}

} // namespace win32ui
