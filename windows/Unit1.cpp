// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Unit1.h"

#include "platform/win32/WideText.h"
#include "windows/ButtonFace.h"
#include "windows/FormWindow.h"
#include "windows/LayoutFont.h"
#include "windows/Pictures.h"
#include "windows/StoredLayout.h"
#include "windows/Unit2.h"

#include <algorithm>
#include <chrono>
#include <exception>

TForm1 *Form1 = nullptr;
schedule::ReadingTable Readings;
schedule::SelectedDateValue SelectedDate = 0;
// Created while the main window is built and kept until the process ends: the settings are
// written from it when the window is destroyed.
std::unique_ptr<platform::TIniFile> IniFile;
settings::FolderText QVDir;

namespace win32ui {

void guarded(void (*step)(void *), void *context)
{
    try {
        step(context);
    } catch (const std::exception &error) {
        const std::wstring text = platform::widen(error.what()) + L".";
        MessageBoxW(Form1 ? Form1->handle() : nullptr, text.c_str(), L"Pelarin",
                    MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    }
}

} // namespace win32ui

namespace {

constexpr wchar_t WindowClass[] = L"TForm1";
constexpr UINT_PTR MidnightTimer = 1;

struct ControlPlace {
    int id;
    const char *panel; // nullptr: on the window itself
    const char *name;
    const char *glyph; // nullptr: the button shows its caption
    // The window text that a screen reader reads, where the control shows none: the owner-
    // drawn buttons draw their glyph instead, and the check box's 16 pixels hold the box alone.
    const wchar_t *accessibleName;
};

// In tab order.
const ControlPlace Places[] = {
    {IdCheckBox, nullptr, "CheckBox", nullptr, L"Keep on top"},
    {IdAboutButton1, "Panel1", "AboutButton1", "emblem", L"About Pelarin"},
    {IdUpButton1, "Panel2", "UpButton1", "left", L"Previous day"},
    {IdDownButton1, "Panel3", "DownButton1", "right", L"Next day"},
    {IdDateButton1, "Panel4", "DateButton1", nullptr, nullptr},
    {IdVerseButton1, "Panel5", "VerseButton1", nullptr, nullptr},
};

const char *const Panels[] = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"};

// The main window as the settings steps see it: its position through Form1, its box through
// the window whose handler runs.
class WindowSettings final : public settings::SettingsTarget {
public:
    explicit WindowSettings(TForm1 &form)
        : m_form(form)
    {
    }
    int left() const override { return Form1->left(); }
    int top() const override { return Form1->top(); }
    void setLeft(int left) override { Form1->setLeft(left); }
    void setTop(int top) override { Form1->setTop(top); }
    bool onTop() const override { return m_form.onTop(); }
    void setOnTop(bool onTop) override { m_form.setOnTop(onTop); }

private:
    TForm1 &m_form;
};

} // namespace

TForm1::TForm1(TForm1Services services)
    : m_services(std::move(services))
    , m_numericDate(platform::numericShortDate(m_services.shortDate))
{
    // Code that runs while the window is being built reaches it through Form1.
    Form1 = this;
    m_icon = win32ui::makeIcon(win32ui::storedPicture("MAINICON"));
    m_window = win32ui::createFormWindow(WindowClass, &win32ui::formProcedure<TForm1>,
                                         win32ui::storedControl("Form1", "Form1"), WS_OVERLAPPED,
                                         m_icon, this);
    m_font = win32ui::layoutFont(L"System", 13, false);
    createControls();
    win32ui::guarded([this] { FormCreate(); });
    aimAtMidnight();
}

void TForm1::createControls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlPlace &place : Places) {
        const win32ui::StoredControl &control = win32ui::storedControl("Form1", place.name);
        const RECT where = place.panel
            ? win32ui::placeOf(control, win32ui::storedControl("Form1", place.panel))
            : win32ui::placeOf(control);
        const bool box = place.id == IdCheckBox;
        const std::wstring text = place.accessibleName ? place.accessibleName : control.caption();
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP
            | (box ? BS_AUTOCHECKBOX : BS_OWNERDRAW | BS_PUSHBUTTON);
        HWND child = CreateWindowExW(
            0, L"BUTTON", text.c_str(), style, where.left, where.top, control.width, control.height,
            m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    }
}

LRESULT TForm1::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The first messages come while CreateWindowExW has not returned yet.
    m_window = window;
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case IdCheckBox:
                win32ui::guarded([this] { CheckBoxClick(); });
                return 0;
            case IdAboutButton1:
                win32ui::guarded([this] { AboutButton1Click(); });
                return 0;
            case IdUpButton1:
                win32ui::guarded([this] { UpButton1Click(); });
                return 0;
            case IdDownButton1:
                win32ui::guarded([this] { DownButton1Click(); });
                return 0;
            case IdDateButton1:
                win32ui::guarded([this] { DateButton1Click(); });
                return 0;
            case IdVerseButton1:
                win32ui::guarded([this] { VerseButton1Click(); });
                return 0;
            }
        }
        break;
    case WM_DRAWITEM:
        drawButton(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_window, &paint);
        paintPanels(dc);
        EndPaint(m_window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (wParam == MidnightTimer) {
            win32ui::guarded([this] { dayChanged(); });
            aimAtMidnight();
            return 0;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(m_window);
        return 0;
    case WM_DESTROY:
        // Closing ends the program at once, also in the middle of a press, with the settings
        // written.
        KillTimer(m_window, MidnightTimer);
        ShowWindow(m_window, SW_HIDE);
        win32ui::guarded([this] { FormDestroy(); });
        PostQuitMessage(0);
        return 0;
    case WM_ENDSESSION:
        // The system ends the program after this: the settings of the run are not written, as
        // the old system never wrote them then.
        return 0;
    case WM_ACTIVATE:
        // The keyboard focus comes back to the control that had it, at first the first one in
        // tab order, as a dialog's does.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(m_window, focus))
                m_focus = focus;
        } else {
            SetFocus(m_focus ? m_focus : control(IdCheckBox));
        }
        return 0;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void TForm1::paintPanels(HDC dc)
{
    // Each panel is a one-pixel sunken frame that its button fills.
    for (const char *name : Panels) {
        RECT frame = win32ui::placeOf(win32ui::storedControl("Form1", name));
        DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
    }
}

void TForm1::drawButton(const DRAWITEMSTRUCT &item)
{
    const ControlPlace *place = nullptr;
    for (const ControlPlace &candidate : Places) {
        if (candidate.id == static_cast<int>(item.CtlID))
            place = &candidate;
    }
    wchar_t text[256] = L"";
    const int length = place && place->glyph ? 0 : GetWindowTextW(item.hwndItem, text, 256);
    win32ui::drawPushButton(item, m_font, false, place ? place->glyph : nullptr,
                            std::wstring_view(text, static_cast<std::size_t>(length)), -1, 4,
                            place && place->id == IdUpButton1);
}

std::int16_t TForm1::DaysThisYear()
{
    return schedule::daysThisYear(SelectedDate);
}

void TForm1::FormCreate()
{
    schedule::fillReadings(Readings);

    IniFile = settings::openSettingsFile(m_services.windowsDirectory);
    WindowSettings window(*this);
    settings::loadSettings(*IniFile, QVDir, window);

    Form1->CheckBoxClick();

    m_today = m_services.clock->today();
    SelectedDate = schedule::selectedDateFromToday(m_today);
    refreshCaptions();
}

void TForm1::FormDestroy()
{
    const WindowSettings window(*this);
    settings::saveSettings(*IniFile, window);
}

void TForm1::CheckBoxClick()
{
    // On top while the box is ticked; the window keeps its place, size and captions.
    SetWindowPos(Form1->m_window, onTop() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm1::VerseButton1Click()
{
    tellPresses();
    m_services.presses->press();
}

void TForm1::AboutButton1Click()
{
    AboutBox->showModal();
}

void TForm1::UpButton1Click()
{
    SelectedDate = schedule::previousDay(SelectedDate);
    refreshCaptions();
}

void TForm1::DownButton1Click()
{
    SelectedDate = schedule::nextDay(SelectedDate);
    refreshCaptions();
}

void TForm1::DateButton1Click()
{
    m_today = m_services.clock->today();
    SelectedDate = schedule::selectedDateFromToday(m_today);
    refreshCaptions();
}

int TForm1::left() const
{
    RECT frame;
    GetWindowRect(m_window, &frame);
    return frame.left;
}

int TForm1::top() const
{
    RECT frame;
    GetWindowRect(m_window, &frame);
    return frame.top;
}

void TForm1::setLeft(int left)
{
    SetWindowPos(m_window, nullptr, left, top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::setTop(int top)
{
    SetWindowPos(m_window, nullptr, left(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TForm1::onTop() const
{
    return SendMessageW(control(IdCheckBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::setOnTop(bool onTop)
{
    if (onTop == this->onTop())
        return;
    SendMessageW(control(IdCheckBox), BM_SETCHECK, onTop ? BST_CHECKED : BST_UNCHECKED, 0);
    CheckBoxClick();
}

std::wstring TForm1::dateCaption(platform::TDateTime date) const
{
    // Where the named date is wider than the button's face, the same fields in numbers.
    const std::wstring named =
        platform::widen(platform::formatShortDate(date, m_services.shortDate));
    RECT face;
    GetClientRect(control(IdDateButton1), &face);
    const int room = face.right - face.left - 4;
    HDC dc = GetDC(m_window);
    HGDIOBJ old = SelectObject(dc, m_font);
    SIZE size{};
    GetTextExtentPoint32W(dc, named.c_str(), static_cast<int>(named.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    if (size.cx <= room)
        return named;
    return platform::widen(platform::formatShortDate(date, m_numericDate));
}

std::string_view TForm1::selectedReading()
{
    return Readings[static_cast<std::size_t>(DaysThisYear())].view();
}

std::wstring TForm1::readingCaption()
{
    return platform::widen(selectedReading());
}

void TForm1::refreshCaptions()
{
    SetWindowTextW(control(IdDateButton1), dateCaption(SelectedDate).c_str());
    SetWindowTextW(control(IdVerseButton1), readingCaption().c_str());
    tellPresses();
}

void TForm1::tellPresses()
{
    wchar_t caption[256];
    const int length = GetWindowTextW(control(IdVerseButton1), caption, 256);
    m_services.presses->showWindowState(
        QVDir.str(), platform::narrow(std::wstring_view(caption, static_cast<std::size_t>(length))),
        std::string(selectedReading()));
}

void TForm1::aimAtMidnight()
{
    // At the next local midnight, or in an hour when that comes first: a window that slept
    // overnight, or moved to another zone, is at most an hour behind.
    const auto wait = std::min(m_services.clock->untilTomorrow(),
                               std::chrono::milliseconds(std::chrono::hours(1)));
    SetTimer(m_window, MidnightTimer, static_cast<UINT>(wait.count()), nullptr);
}

void TForm1::dayChanged()
{
    const platform::TDateTime endedDay = m_today;
    if (m_services.clock->today() == endedDay)
        return;
    // A window that showed the day that has ended moves on, as the date button would; a date
    // the user stepped to stays.
    if (SelectedDate == schedule::selectedDateFromToday(endedDay))
        DateButton1Click();
    else
        m_today = m_services.clock->today();
}
