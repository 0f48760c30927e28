// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <windows.h>

// The About dialog as a window of Windows' own, from the stored layout "AboutBox": created
// hidden, shown modally as often as asked, centred on the screen the first time and where it
// last stood afterwards.
class TAboutBox {
public:
    enum ModalResult { mrNone, mrOk, mrCancel };

    TAboutBox();
    ~TAboutBox();
    TAboutBox(const TAboutBox &) = delete;
    TAboutBox &operator=(const TAboutBox &) = delete;

    HWND handle() const { return m_window; }

    // Shows the dialog with the other windows of the program disabled, and returns when it
    // has been closed: mrOk by the OK button (a click, Enter), mrCancel by the system menu,
    // Alt+F4 or Escape.
    ModalResult showModal();

    void OKButtonClick();

    // The dialog's messages.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void paint(HDC dc);
    void drawOkButton(const DRAWITEMSTRUCT &item);

    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    HBRUSH m_face = nullptr;
    HICON m_icon = nullptr;
    bool m_centred = false;
    ModalResult m_result = mrNone;
};

extern TAboutBox *AboutBox;
