// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dates/Clock.h"
#include "platform/dates/ShortDate.h"
#include "platform/profile/TIniFile.h"
#include "schedule/DayIndex.h"
#include "schedule/Readings.h"
#include "settings/SettingsSteps.h"
#include "windows/PressThread.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The control ids of the main window, in tab order; a test's helper finds the controls by them.
enum Form1Control : int {
    IdCheckBox = 100,
    IdAboutButton1,
    IdUpButton1,
    IdDownButton1,
    IdDateButton1,
    IdVerseButton1,
};

// What the main window takes from the system.
struct TForm1Services {
    const platform::Clock *clock = nullptr;  // today's date
    platform::ShortDateSettings shortDate;   // the user's short date format, read at start-up
    std::string windowsDirectory;            // the folder of the settings file
    win32ui::PressThread *presses = nullptr; // where the verse button's presses run
};

// The main window, as a window of Windows' own: the same controls, places, glyphs, captions
// and tab order as the stored layout "Form1", the same handlers over the same schedule,
// settings steps and press.
class TForm1 {
public:
    // Creates the window (hidden): the stored layout, then FormCreate.
    explicit TForm1(TForm1Services services);
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    HWND handle() const { return m_window; }

    std::int16_t DaysThisYear();
    void DateButton1Click();
    void UpButton1Click();
    void FormCreate();
    void VerseButton1Click();
    void AboutButton1Click();
    void DownButton1Click();
    // Hides the window and writes the settings; the window is destroyed afterwards.
    void FormDestroy();
    void CheckBoxClick();

    // The window's outer top-left corner on the screen.
    int left() const;
    int top() const;
    void setLeft(int left);
    void setTop(int top);
    bool onTop() const;
    // Ticking or clearing the box by code runs CheckBoxClick when the state changes.
    void setOnTop(bool onTop);

    // The window's messages.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void createControls();
    void paintPanels(HDC dc);
    void drawButton(const DRAWITEMSTRUCT &item);
    HWND control(int id) const { return GetDlgItem(m_window, id); }
    void refreshCaptions();
    std::wstring dateCaption(platform::TDateTime date) const;
    // The schedule row of SelectedDate, and the same as a caption.
    std::string_view selectedReading();
    std::wstring readingCaption();
    void tellPresses();
    void aimAtMidnight();
    void dayChanged();

    TForm1Services m_services;
    platform::ShortDateSettings m_numericDate;
    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    HICON m_icon = nullptr;
    platform::TDateTime m_today = 0;
    HWND m_focus = nullptr; // the control that had the focus when the window was last active
};

// The one main window, and the state that its handlers share.
extern TForm1 *Form1;
extern schedule::ReadingTable Readings;
extern schedule::SelectedDateValue SelectedDate;
extern std::unique_ptr<platform::TIniFile> IniFile;
extern settings::FolderText QVDir;

namespace win32ui {

// Runs `step`; an exception that escapes it is shown as the platform shows errors: its text
// and a full stop, the title "Pelarin", a stop icon and an OK button.
void guarded(void (*step)(void *), void *context);
template <typename Step>
void guarded(Step &&step)
{
    guarded([](void *s) { (*static_cast<Step *>(s))(); }, &step);
}

} // namespace win32ui
