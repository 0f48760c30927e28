// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string>
#include <string_view>

// The program keeps its texts as UTF-8; the system's W functions take UTF-16. Bytes that are no
// UTF-8 become U+FFFD, as the system converts them.

namespace platform {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

} // namespace platform
