// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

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

// The largest settings file that is used. Ours are a few hundred bytes; a larger file is
// not one of ours, and reading it would only slow down start and exit. It is read as if it
// were empty, and writes leave it as it is (see writePrivateProfileString).
inline constexpr std::size_t MaxFileSize = std::size_t{1} << 20;

// How long a write waits for another process that holds the settings file's lock.
inline constexpr int LockWaitMilliseconds = 3000;

// The value of `key` in `section` of the file, cut to MaxValueLength bytes (see cutText).
// Returns `defaultValue`, cut the same way, when the file, the section or the key is
// missing, and when the file cannot be read: a directory, a device, a file larger than
// MaxFileSize, a file without read permission. A file larger than MaxFileSize is named on
// standard error, once for each file in a process.
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string &fileName);

enum class WriteStatus {
    Written,
    TooLarge, // the file is larger than MaxFileSize and was left as it is
    Failed,
};

struct WriteResult {
    WriteStatus status = WriteStatus::Failed;
    std::string reason; // when Failed: why, in the system's words ("Permission denied")
};

// One entry of a write of several: the key and the value it gets. The texts are the caller's.
struct ProfileEntry {
    std::string_view key;
    std::string_view value;
};

// Sets the entries of `section`, in their order, as writing them one by one would (see
// writeValue; a key given twice gets the later value), in one replacement of the file: the new
// text is written to a temporary file in the same folder, synced and renamed over the old one,
// so a crash or a full disk leaves either the old file or the new one with every entry. A
// missing folder is created. The file's permissions stay. An empty list changes nothing.
// Symbolic links are followed as the system follows them when it opens the file: a relative
// link from the real folder that holds it, whatever links led to that folder. The file at
// the end of the links is replaced, and the links stay.
// Another process writing the same file at the same time does not undo this write: the
// read, change and replacement happen under a lock file beside the file (its name followed
// by ".lock"). A lock left by a process that has ended is taken over, at once or, when it
// names no process (its writer was killed as it made it), after a second; one that a running
// process holds is waited for up to LockWaitMilliseconds, after which the write fails. The
// temporary file is made only once the lock is held, and is gone when the write ends, however
// it ends; temporary files that killed writers left are removed (see
// removeStaleTemporaryFiles).
// Returns Failed, with the reason, leaving the file as it was and saying why on standard
// error once, when an entry cannot be stored (see isWritableEntry; then none is written), the
// folder cannot be created or written, the links loop, the file exists but cannot be read (a
// directory, a device, no read permission) or may not be written, or the lock cannot be had
// (anything but a file in the lock's place, a FIFO say, is refused at once).
// The reason is the system's ("No space left on device") wherever the system gives one.
// Returns TooLarge for a file larger than MaxFileSize.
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
