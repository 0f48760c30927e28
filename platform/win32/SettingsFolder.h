// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string>
#include <string_view>

// Where the settings file lived and lives on Windows. windowsDirectory() (WindowsDirectory.h)
// is the user's roaming application data folder (%APPDATA%); the old program kept its file
// in the Windows directory, which a user can no longer write.

namespace platform {

// The Windows directory (GetWindowsDirectoryW), or "" when the system gives none.
std::string systemWindowsDirectory();

// When `folder` holds no file `fileName` and `oldFolder` does, copies it over, so that a user
// of the old program keeps the settings. Returns whether a copy was made; the old file stays.
bool adoptOldSettingsFile(const std::string &folder, const std::string &oldFolder,
                          std::string_view fileName);

} // namespace platform
