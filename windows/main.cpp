// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The Windows program's entry point: the DDE layer, the windows in their order of creation, the
// message loop, and the end. It takes no command line.

#include "platform/dates/Clock.h"
#include "platform/dates/ShortDate.h"
#include "platform/profile/WindowsDirectory.h"
#include "platform/win32/SettingsFolder.h"
#include "settings/SettingsSteps.h"
#include "windows/PressThread.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <windows.h>

#include <cwchar>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The user's date format, read once, now.
    const platform::SystemClock clock;
    const platform::ShortDateSettings shortDate = platform::userShortDateSettings();

    // The DDE layer, on the presses' own thread; without it the program does not start.
    static win32ui::PressThread presses;
    if (const unsigned error = presses.start()) {
        wchar_t text[64];
        swprintf(text, 64, L"DDE Error - 0x%04X.", error);
        MessageBoxW(nullptr, text, L"Pelarin", MB_OK | MB_ICONSTOP);
        ExitProcess(1);
    }

    // The settings live in the user's application data; a user of the old program brings the
    // file along from the Windows directory once.
    const std::string folder = platform::windowsDirectory();
    platform::adoptOldSettingsFile(folder, platform::systemWindowsDirectory(), settings::FileName);

    static TForm1 form1(TForm1Services{&clock, shortDate, folder, &presses});
    static TAboutBox aboutBox;
    AboutBox = &aboutBox;

    ShowWindow(form1.handle(), SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(form1.handle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The settings were written as the main window went. A press under way is not waited
    // for: the process ends here, its thread with it, and nothing is torn down behind it.
    ExitProcess(0);
}
