// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string>

namespace platform {

// The folder that holds the program's settings file, where the old system had its Windows
// directory: the user's configuration folder by the XDG rules ($XDG_CONFIG_HOME, else
// ~/.config). Returned whole, without a trailing separator; it may not exist yet.
std::string windowsDirectory();

} // namespace platform
