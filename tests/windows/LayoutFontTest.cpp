// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The stored layouts' fonts as the Windows windows get them, on a system that lacks the old
// faces: the captions fit their buttons and the About dialog's labels break as laid out.

#include "windows/LayoutFont.h"
#include "schedule/Readings.h"
#include "windows/StoredLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A font selected into a memory device context, for measuring.
class Measure {
public:
    explicit Measure(HFONT font)
        : m_font(font)
        , m_dc(CreateCompatibleDC(nullptr))
        , m_old(SelectObject(m_dc, font))
    {
    }
    ~Measure()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_font);
    }
    Measure(const Measure &) = delete;
    Measure &operator=(const Measure &) = delete;

    int width(const std::wstring &text) const
    {
        SIZE size{};
        GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    HFONT font() const { return m_font; }
    TEXTMETRICW metrics() const
    {
        TEXTMETRICW metrics{};
        GetTextMetricsW(m_dc, &metrics);
        return metrics;
    }

private:
    HFONT m_font;
    HDC m_dc;
    HGDIOBJ m_old;
};

TEST(LayoutFont, AboutLabelsBreakAsLaidOutAndStayInsideThePanel)
{
    const Measure font(win32ui::layoutFont(L"MS Sans Serif", 11, true));
    EXPECT_GE(font.metrics().tmWeight, FW_BOLD);
    EXPECT_EQ(font.metrics().tmHeight, 13);
    const win32ui::StoredControl &product = win32ui::storedControl("AboutBox", "ProductName");
    ASSERT_EQ(product.caption(), L"Pelarin Reference           for QuickVerse");
    // The run of blanks pushes "for" to the second line.
    EXPECT_LE(font.width(L"Pelarin Reference"), product.width);
    EXPECT_GT(font.width(L"Pelarin Reference           for"), product.width);

    const struct {
        const char *name;
        bool wordWrap;
        int lines;
    } labels[] = {
        {"ProductName", true, 2},
        {"Version", false, 1},
        {"Copyright", false, 1},
        {"Comments", true, 4},
    };
    const win32ui::StoredControl &panel = win32ui::storedControl("AboutBox", "Panel1");
    for (const auto &label : labels) {
        const win32ui::StoredControl &stored = win32ui::storedControl("AboutBox", label.name);
        const SIZE size =
            win32ui::labelSize(font.font(), stored.caption(), stored.width, label.wordWrap);
        EXPECT_EQ(size.cy, 13 * label.lines) << label.name;
        EXPECT_LE(stored.left + size.cx, panel.width - 2) << label.name;
    }
}

TEST(LayoutFont, EveryReadingFitsTheVerseButtonInBold)
{
    const Measure font(win32ui::layoutFont(L"System", 13, false));
    EXPECT_GE(font.metrics().tmWeight, FW_BOLD);
    schedule::ReadingTable readings;
    schedule::fillReadings(readings);
    const win32ui::StoredControl &button = win32ui::storedControl("Form1", "VerseButton1");
    EXPECT_LE(font.metrics().tmHeight, button.height - 4);
    for (const auto &row : readings) {
        const std::string_view text = row.view();
        const std::wstring wide(text.begin(), text.end());
        EXPECT_LE(font.width(wide), button.width - 4) << text;
    }
}

} // namespace
