// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "SystemError.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

// Asks Windows for the message of an error code and falls back to the bare number.
std::string systemErrorText(unsigned long code)
{
    wchar_t buffer[512];
    // Without IGNORE_INSERTS, a message with placeholders such as %1 would call for arguments that
    // are not at hand.
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r'))
        --length;
    if (length == 0)
        return "Error " + std::to_string(code);
    return narrow(std::wstring_view(buffer, length));
}

} // namespace platform
