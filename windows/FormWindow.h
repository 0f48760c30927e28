// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "windows/StoredLayout.h"

#include <windows.h>

namespace win32ui {

// The top-level window of a form: its class `className` (registered at the first call) with
// `icon` and the dialog face, a dialog frame (caption and system menu; never resized,
// minimised or maximised) around a client area of the stored size, at the stored place, with
// the stored caption, hidden. Its messages go to `Form::handleMessage` of `form`.
HWND createFormWindow(const wchar_t *className, WNDPROC procedure, const StoredControl &stored,
                      DWORD style, HICON icon, void *form);

// Where `control` stands in its parent's client area; with `panel`, where a control of that
// panel stands in the panel's own parent.
RECT placeOf(const StoredControl &control);
RECT placeOf(const StoredControl &control, const StoredControl &panel);

// The window procedure of a form class: hands each message to the form that the window was
// created for, and what comes before that to the system.
template <typename Form>
LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *form = reinterpret_cast<Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return form ? form->handleMessage(window, message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace win32ui
