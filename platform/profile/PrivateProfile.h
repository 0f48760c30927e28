// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/profile/FileReplacement.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Reading and writing entries of a settings file on disk. Each call reads the whole file;
// nothing is cached. The file name is a path in the file system's encoding. The Windows build
// has the system's own functions under these names (platform/win32/PrivateProfile.cpp): they
// read as described, but write the entries of one call one after another, without the lock.

namespace platform {

// The longest value that a read returns, in bytes.
inline constexpr std::size_t MaxValueLength = 255;

// The longest section or key name that the settings-file object hands on, in bytes.
inline constexpr std::size_t MaxNameLength = 127;

// The value of `key` in `section` of the file, cut to MaxValueLength bytes (see cutText).
// Returns `defaultValue`, cut the same way, when the file, the section or the key is
// missing, and when the file cannot be read: a directory, a device, a file larger than
// MaxFileSize, a file without read permission. A file larger than MaxFileSize is named on
// standard error, once for each file in a process.
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string &fileName);

// One entry of a write of several: the key and the value it gets. The texts are the caller's.
struct ProfileEntry {
    std::string_view key;
    std::string_view value;
};

// Sets the entries of `section`, in their order, as writing them one by one would (see
// writeValue; a key given twice gets the later value), in one replacement of the file (see
// replaceFile: under the file's lock, by a rename, so that a crash or a full disk leaves either
// the old file or the new one with every entry, and a write of another process at the same time
// is not undone). An empty list changes nothing.
// Returns Failed, with the reason, leaving the file as it was and saying why on standard
// error once, when an entry cannot be stored (see isWritableEntry; then none is written) or
// replaceFile fails. Returns TooLarge for a file larger than MaxFileSize, and names the file on
// standard error once for each file in a process.
WriteResult writePrivateProfileStrings(std::string_view section,
                                       std::span<const ProfileEntry> entries,
                                       const std::string &fileName);

// Sets `key` in `section` of the file to `value` (see writeValue for where it goes):
// writePrivateProfileStrings with this one entry.
inline WriteResult writePrivateProfileString(std::string_view section, std::string_view key,
                                             std::string_view value, const std::string &fileName)
{
    const ProfileEntry entry{key, value};
    return writePrivateProfileStrings(section, std::span(&entry, 1), fileName);
}

} // namespace platform
