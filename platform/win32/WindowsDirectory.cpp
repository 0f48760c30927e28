// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/profile/WindowsDirectory.h"

#include "platform/win32/SettingsFolder.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <shlobj.h>

namespace platform {

std::string windowsDirectory()
{
    // A user may not write the Windows directory on today's systems: the settings live in the
    // user's roaming application data, as every program's own do.
    PWSTR folder = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder)))
        path = narrow(folder);
    CoTaskMemFree(folder);
    return path;
}

std::string systemWindowsDirectory()
{
    wchar_t buffer[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? narrow(std::wstring_view(buffer, length))
                                           : std::string();
}

bool adoptOldSettingsFile(const std::string &folder, const std::string &oldFolder,
                          std::string_view fileName)
{
    const std::wstring name = widen(fileName);
    const std::wstring target = widen(folder) + L'\\' + name;
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const std::wstring source = widen(oldFolder) + L'\\' + name;
    return CopyFileW(source.c_str(), target.c_str(), TRUE) != 0;
}

} // namespace platform
