// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "StoredLayout.h"

#include "platform/win32/WideText.h"

#include <cstdio>
#include <cstdlib>

namespace win32ui {
namespace {

// Finds stored controls by window and control name in a table compiled into the program. The
// search goes through the table in order and returns a reference to a static entry, valid until
// the program ends.
const StoredControl Controls[] = {
#include "StoredLayout.inc"
};

} // namespace

std::wstring StoredControl::caption() const
{
    // The table's text is char8_t, so it is viewed as plain char for `widen`.
    return platform::widen(reinterpret_cast<const char *>(text));
}

const StoredControl &storedControl(std::string_view window, std::string_view name)
{
    for (const StoredControl &control : Controls) {
        if (window == control.window && name == control.name)
            return control;
    }
    // A string_view need not end in a null, so the lengths are passed along.
    std::fprintf(stderr, "pelarin: the stored layout has no %.*s in %.*s\n",
                 static_cast<int>(name.size()), name.data(), static_cast<int>(window.size()),
                 window.data());
    std::abort();
}

} // namespace win32ui
