// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string>
#include <string_view>

namespace win32ui {

// A control of a stored layout (resources/forms/*.ui, read by the build): its place within
// its parent, its size and its text, in pixels of a 96 dots-per-inch display.
struct StoredControl {
    const char *window;
    const char *name;
    int left;
    int top;
    int width;
    int height;
    const char8_t *text;

    std::wstring caption() const;
};

// The control `name` of `window` ("Form1", "AboutBox"; the window itself by its own name).
// A name that the layout lacks is a fault of the build: the program ends.
const StoredControl &storedControl(std::string_view window, std::string_view name);

} // namespace win32ui
