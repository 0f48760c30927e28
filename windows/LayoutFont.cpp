// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "LayoutFont.h"

#include "platform/vcl/FontFamilies.h"
#include "platform/win32/WideText.h"

namespace win32ui {
namespace {

HFONT createFont(const wchar_t *face, int height, bool bold)
{
    // A negative height asks for the character height; a positive one would mean the cell height,
    // with the internal leading, and give smaller letters.
    return CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

// Whether the system gave `font` the face it was asked for.
bool hasFace(HFONT font, const wchar_t *face)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t given[LF_FACESIZE] = L"";
    GetTextFaceW(dc, LF_FACESIZE, given);
    // The font must leave the DC before the caller can delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return lstrcmpiW(given, face) == 0;
}

} // namespace

HFONT layoutFont(const wchar_t *face, int height, bool bold)
{
    const bool system = lstrcmpiW(face, L"System") == 0;
    bold = bold || system;
    HFONT font = createFont(face, height, bold);
    if (hasFace(font, face))
        return font;
    const std::wstring standIn =
        platform::widen(system ? platform::SystemFamily : platform::SansSerifFamily);
    HFONT substitute = createFont(standIn.c_str(), height, bold);
    if (!hasFace(substitute, standIn.c_str())) {
        // Neither is there: the system's own choice for the old face.
        DeleteObject(substitute);
        return font;
    }
    DeleteObject(font);
    return substitute;
}

SIZE labelSize(HFONT font, const std::wstring &text, int width, bool wordWrap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT room{0, 0, width, 0};
    // DT_CALCRECT draws nothing and only adjusts `room`. Wrapping a 200 pixel label into three
    // lines of 16 gives 200 by 48; a single line reports its own width instead.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room,
              DT_CALCRECT | DT_NOPREFIX | DT_LEFT | (wordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    DeleteDC(dc);
    return {wordWrap ? width : room.right - room.left, room.bottom - room.top};
}

} // namespace win32ui
