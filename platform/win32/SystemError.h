// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string>

namespace platform {

// The system's own words for an error code (GetLastError), without the line break at the end:
// "Access denied." An unknown code gives "Error <code>".
std::string systemErrorText(unsigned long code);

} // namespace platform
