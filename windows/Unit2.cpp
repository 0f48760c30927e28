// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Unit2.h"

#include "windows/ButtonFace.h"
#include "windows/FormWindow.h"
#include "windows/LayoutFont.h"
#include "windows/Pictures.h"
#include "windows/StoredLayout.h"

#include <algorithm>
#include <string>

TAboutBox *AboutBox = nullptr;

namespace {

constexpr wchar_t WindowClass[] = L"TAboutBox";
constexpr int IdOKButton = IDOK;

struct Label {
    const char *name;
    bool wordWrap;
};

const Label Labels[] = {
    {"ProductName", true},
    {"Version", false},
    {"Copyright", false},
    {"Comments", true},
};

// A control of Panel1, placed on the dialog.
RECT onDialog(const char *name)
{
    return win32ui::placeOf(win32ui::storedControl("AboutBox", name),
                            win32ui::storedControl("AboutBox", "Panel1"));
}

} // namespace

TAboutBox::TAboutBox()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    m_icon = win32ui::makeIcon(win32ui::storedPicture("MAINICON"));
    m_face = GetSysColorBrush(COLOR_BTNFACE);
    m_window = win32ui::createFormWindow(WindowClass, &win32ui::formProcedure<TAboutBox>,
                                         win32ui::storedControl("AboutBox", "AboutBox"), WS_POPUP,
                                         m_icon, this);
    // The labels' and the button's own font; the dialog's System font shows nowhere.
    m_font = win32ui::layoutFont(L"MS Sans Serif", 11, true);
    for (const Label &label : Labels) {
        // Each label sizes itself to its text, from its stored place.
        const RECT place = onDialog(label.name);
        const std::wstring text = win32ui::storedControl("AboutBox", label.name).caption();
        const SIZE size =
            win32ui::labelSize(m_font, text, place.right - place.left, label.wordWrap);
        HWND child = CreateWindowExW(
            0, L"STATIC", text.c_str(),
            WS_CHILD | WS_VISIBLE | SS_NOPREFIX | (label.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP),
            place.left, place.top, size.cx, size.cy, m_window, nullptr, instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    }
    const win32ui::StoredControl &ok = win32ui::storedControl("AboutBox", "OKButton");
    HWND button = CreateWindowExW(
        0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, ok.left, ok.top,
        ok.width, ok.height, m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOKButton)),
        instance, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
}

TAboutBox::~TAboutBox()
{
    DestroyWindow(m_window);
    DeleteObject(m_font);
    DestroyIcon(m_icon);
}

TAboutBox::ModalResult TAboutBox::showModal()
{
    if (!m_centred) {
        // The first showing only; later ones open where the dialog last stood.
        RECT frame;
        GetWindowRect(m_window, &frame);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
        const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
        SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_centred = true;
    }
    // The program's other windows take no input while the dialog is up.
    const HWND main = FindWindowW(L"TForm1", nullptr);
    if (main)
        EnableWindow(main, FALSE);
    m_result = mrNone;
    ShowWindow(m_window, SW_SHOW);
    SetFocus(GetDlgItem(m_window, IdOKButton));
    MSG message;
    while (m_result == mrNone && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(m_window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (main)
        EnableWindow(main, TRUE);
    ShowWindow(m_window, SW_HIDE);
    if (main)
        SetActiveWindow(main);
    if (m_result == mrNone) {
        // The message loop ended under the dialog: the quit goes on to the main loop.
        PostQuitMessage(static_cast<int>(message.wParam));
        return mrCancel;
    }
    return m_result;
}

void TAboutBox::OKButtonClick()
{
    ShowWindow(AboutBox->m_window, SW_HIDE);
}

LRESULT TAboutBox::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    m_window = window;
    switch (message) {
    case DM_GETDEFID:
        // The OK button is the default: Enter presses it.
        return MAKELRESULT(IdOKButton, DC_HASDEFID);
    case WM_COMMAND:
        if (LOWORD(wParam) == IdOKButton) {
            m_result = mrOk;
            OKButtonClick();
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            m_result = mrCancel;
            return 0;
        }
        break;
    case WM_CLOSE:
        m_result = mrCancel;
        return 0;
    case WM_DRAWITEM:
        drawOkButton(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // Labels take their background from the panel, black text.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(m_face);
    }
    case WM_PAINT: {
        PAINTSTRUCT paintStruct;
        HDC dc = BeginPaint(m_window, &paintStruct);
        paint(dc);
        EndPaint(m_window, &paintStruct);
        return 0;
    }
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void TAboutBox::paint(HDC dc)
{
    // The panel: a lowered outer bevel and a raised inner one, one pixel each.
    RECT frame = win32ui::placeOf(win32ui::storedControl("AboutBox", "Panel1"));
    DrawEdge(dc, &frame, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_RECT);
    // The emblem stretched to its control, the banner at its own size from the top-left corner.
    win32ui::drawPicture(dc, win32ui::storedPicture("emblem"), onDialog("ProgramIcon"));
    const win32ui::Picture &banner = win32ui::storedPicture("banner");
    const RECT image = onDialog("Image1");
    const RECT bannerPlace{image.left, image.top, image.left + banner.width,
                           image.top + banner.height};
    win32ui::drawPicture(dc, banner, bannerPlace);
}

void TAboutBox::drawOkButton(const DRAWITEMSTRUCT &item)
{
    // The default button; the tick two pixels from the edge, the caption centred in the room
    // right of it.
    win32ui::drawPushButton(item, m_font, true, "ok", L"OK", 2, -1, false);
}
