// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Pictures.h"

#include "resources/glyphs/emblem.xpm"
#include "resources/glyphs/left.xpm"
#include "resources/glyphs/ok.xpm"
#include "resources/glyphs/right.xpm"
#include "resources/icons/pelarin.xpm"
#include "resources/pictures/banner.xpm"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace win32ui {
namespace {

// The XPM files are ours: a header "width height colours characters-per-pixel", one line per
// colour ("<characters> c #RRGGBB"), then the rows.
Picture decode(const char *const *lines)
{
    Picture picture;
    int colours = 0;
    int perPixel = 0;
    // A header without four numbers gives an empty picture, which drawPicture leaves undrawn.
    if (std::sscanf(lines[0], "%d %d %d %d", &picture.width, &picture.height, &colours, &perPixel)
        != 4)
        return {};
    std::map<std::string, std::uint32_t> palette;
    for (int c = 0; c < colours; ++c) {
        const char *line = lines[1 + c];
        // The key is cut by length, because a space can be one of its characters.
        const std::string key(line, static_cast<std::size_t>(perPixel));
        // The search starts behind the key, which may itself contain a '#'. A colour without one,
        // such as "None", becomes light grey.
        const char *hash = std::strchr(line + perPixel, '#');
        palette[key] =
            hash ? static_cast<std::uint32_t>(std::strtoul(hash + 1, nullptr, 16)) : 0xC0C0C0u;
    }
    picture.pixels.reserve(static_cast<std::size_t>(picture.width * picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const char *row = lines[1 + colours + y];
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(
                palette[std::string(row + x * perPixel, static_cast<std::size_t>(perPixel))]);
    }
    return picture;
}

} // namespace

const Picture &storedPicture(std::string_view name)
{
    // All pictures are decoded at the first call and kept until the program ends, so returned
    // references stay valid. std::less<> lets `find` take the string_view without building a
    // string.
    static const std::map<std::string, Picture, std::less<>> pictures = {
        {"emblem", decode(emblem_xpm)}, {"left", decode(left_xpm)},
        {"right", decode(right_xpm)},   {"ok", decode(ok_xpm)},
        {"banner", decode(banner_xpm)}, {"MAINICON", decode(pelarin_xpm)},
    };
    static const Picture none;
    const auto found = pictures.find(name);
    return found == pictures.end() ? none : found->second;
}

void drawPicture(HDC dc, const Picture &picture, const RECT &target, const COLORREF *face)
{
    if (picture.pixels.empty())
        return;
    // The recolouring works on a copy, since the stored picture is shared by later draws.
    std::vector<std::uint32_t> pixels = picture.pixels;
    if (face) {
        const std::uint32_t ground = picture.groundColour();
        // A COLORREF holds red in its low byte, while the pixels hold blue there, so the channels
        // are reassembled: RGB(240, 128, 16) is 0x001080F0 as a COLORREF and 0x00F08010 as a
        // pixel.
        const std::uint32_t shown =
            (GetRValue(*face) << 16) | (GetGValue(*face) << 8) | GetBValue(*face);
        for (std::uint32_t &pixel : pixels) {
            if (pixel == ground)
                pixel = shown;
        }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // top row first
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel, rows need no padding, so the vector can be passed as it stands.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // When shrinking, this mode drops surplus rows and columns instead of combining their colours.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, target.left, target.top, target.right - target.left,
                  target.bottom - target.top, 0, 0, picture.width, picture.height, pixels.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

HICON makeIcon(const Picture &picture)
{
    HDC screen = GetDC(nullptr);
    // The bitmap is made for the screen's DC: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    HBITMAP colour = CreateCompatibleBitmap(screen, picture.width, picture.height);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, colour);
    const RECT all{0, 0, picture.width, picture.height};
    drawPicture(dc, picture, all);
    // The bitmap has to be out of the DC before CreateIconIndirect reads it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // An all-zero mask: every pixel shows.
    const std::vector<unsigned char> zeros(
        static_cast<std::size_t>((picture.width + 15) / 16 * 2 * picture.height), 0);
    // CreateBitmap reads rows padded to 16-bit words, hence the rounding in the size above: a
    // width of 32 takes 4 bytes a row, a width of 33 takes 6.
    HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, zeros.data());
    ICONINFO icon{TRUE, 0, 0, mask, colour};
    HICON made = CreateIconIndirect(&icon);
    // The icon has its own copies of both bitmaps, so they are deleted here; the caller owns the
    // icon.
    DeleteObject(mask);
    DeleteObject(colour);
    return made;
}

} // namespace win32ui
