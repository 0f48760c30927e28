// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reading and writing single entries of a settings file on disk. Each call reads the whole
// file; nothing is cached. The file name is a path in the file system's encoding.

namespace platform {

// The longest value that a read returns, in bytes.
inline constexpr std::size_t MaxValueLength = 255;

// The longest section or key name that the settings-file object hands on, in bytes.
inline constexpr std::size_t MaxNameLength = 127;

// The largest settings file that is read. Ours are a few hundred bytes; a file beyond this
// is not one, and reading it would only tie up memory.
inline constexpr std::size_t MaxFileSize = std::size_t{256} << 20;

// The value of `key` in `section` of the file, cut to MaxValueLength bytes (see cutText).
// Returns `defaultValue`, cut the same way, when the file, the section or the key is
// missing, and when the file cannot be read: a directory, a device, a file larger than
// MaxFileSize, a file without read permission.
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string &fileName);

// Sets `key` in `section` of the file to `value` (see writeValue for where it goes), and
// returns true when the file then holds it. The file is replaced as a whole: the new text is
// written to a temporary file in the same folder, synced and renamed over the old one, so a
// crash or a full disk leaves either the old file or the new one. A missing folder is
// created. A file that is a symbolic link is written through to its target, and the link
// stays; the file's permissions stay.
// Returns false, leaving the file as it was, when the entry cannot be stored (see
// isWritableEntry), the folder cannot be created or written, or the file exists but
// cannot be read (a directory, a device, a link loop, a file larger than MaxFileSize).
bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string &fileName);

} // namespace platform
