// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "FormWindow.h"

namespace win32ui {

// Creates a form's top-level window from its stored layout and turns stored places into rectangles
// for its controls. `form` travels as the creation parameter, which formProcedure keeps at
// WM_NCCREATE, so the form already receives messages while CreateWindowExW runs and must be ready
// for them.
HWND createFormWindow(const wchar_t *className, WNDPROC procedure, const StoredControl &stored,
                      DWORD style, HICON icon, void *form)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    // Registering the same class name again fails and leaves the first class in use.
    RegisterClassExW(&windowClass);

    style |= WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // The stored size is the client area. Adding the frame makes left and top negative, so the
    // outer size is taken as differences.
    RECT outer{0, 0, stored.width, stored.height};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    return CreateWindowExW(exStyle, className, stored.caption().c_str(), style, stored.left,
                           stored.top, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                           nullptr, instance, form);
}

RECT placeOf(const StoredControl &control)
{
    return {control.left, control.top, control.left + control.width, control.top + control.height};
}

RECT placeOf(const StoredControl &control, const StoredControl &panel)
{
    RECT place = placeOf(control);
    // A control at 8 in a panel at 16 lands at 24 in the panel's parent.
    OffsetRect(&place, panel.left, panel.top);
    return place;
}

} // namespace win32ui
