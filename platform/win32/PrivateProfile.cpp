// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Settings files through the system's own private-profile functions, so that a file reads here
// exactly as every other Windows program reads it. File names and values are UTF-8 on our
// side and go to the W functions.

#include "platform/profile/PrivateProfile.h"
#include "platform/profile/IniText.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace platform {
namespace {

// A file larger than MaxFileSize is not ours: neither read nor written.
bool tooLarge(const std::wstring &fileName)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(fileName.c_str(), GetFileExInfoStandard, &data))
        return false;
    const unsigned long long size =
        (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return size > MaxFileSize;
}

void sayTooLargeOnce(const std::string &fileName)
{
    static std::mutex mutex;
    static std::set<std::string> told;
    const std::lock_guard lock(mutex);
    if (told.insert(fileName).second)
        std::fprintf(stderr, "pelarin: %s is larger than %zu bytes and is not used\n",
                     fileName.c_str(), MaxFileSize);
}

} // namespace

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string &fileName)
{
    const std::wstring file = widen(fileName);
    if (tooLarge(file)) {
        sayTooLargeOnce(fileName);
        return std::string(cutText(defaultValue, MaxValueLength));
    }
    // The system tells a missing key from an empty value only through the default: ask with
    // one that no settings file holds (a control character), then put ours in its place.
    const wchar_t missing[] = L"\x01";
    wchar_t buffer[MaxValueLength + 1];
    const DWORD length =
        GetPrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), missing, buffer,
                                 static_cast<DWORD>(std::size(buffer)), file.c_str());
    const std::wstring_view value(buffer, length);
    if (value == missing)
        return std::string(cutText(defaultValue, MaxValueLength));
    return std::string(cutText(narrow(value), MaxValueLength));
}

WriteResult writePrivateProfileStrings(std::string_view section,
                                       std::span<const ProfileEntry> entries,
                                       const std::string &fileName)
{
    for (const ProfileEntry &entry : entries) {
        if (!isWritableEntry(section, entry.key, entry.value))
            return {WriteStatus::Failed, "The parameter is incorrect."};
    }
    const std::wstring file = widen(fileName);
    if (tooLarge(file)) {
        sayTooLargeOnce(fileName);
        return {WriteStatus::TooLarge, {}};
    }
    const std::wstring wideSection = widen(section);
    for (const ProfileEntry &entry : entries) {
        if (!WritePrivateProfileStringW(wideSection.c_str(), widen(entry.key).c_str(),
                                        widen(entry.value).c_str(), file.c_str())) {
            const std::string reason = systemErrorText(GetLastError());
            std::fprintf(stderr, "pelarin: cannot write %s: %s\n", fileName.c_str(),
                         reason.c_str());
            return {WriteStatus::Failed, reason};
        }
    }
    // Out of the system's cache, onto the disk, before the program may end.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str());
    return {WriteStatus::Written, {}};
}

} // namespace platform
