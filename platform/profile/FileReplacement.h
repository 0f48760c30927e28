// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Small text files of our own on disk, read whole and replaced whole: the settings files and the
// other files the program keeps. A replacement happens under a lock beside the file, so that two
// programs changing the same file one after the other lose nothing, and by a rename, so that a
// crash leaves either the old text or the new one. The file name is a path in the file system's
// encoding.

namespace platform {

// The largest file that is used. Ours are a few kilobytes at most; a larger file is not one of
// ours: it is read as if it were empty, and replacements leave it as it is.
inline constexpr std::size_t MaxFileSize = std::size_t{1} << 20;

// How long a replacement waits for another process that holds the file's lock.
inline constexpr int LockWaitMilliseconds = 3000;

enum class FileState {
    Read,
    Missing,
    TooLarge, // larger than MaxFileSize: not read
    Failed,   // a directory, a device, no read permission, a read error
};

struct FileText {
    FileState state = FileState::Missing;
    std::string text;   // with Read
    std::string reason; // with Failed: why, in the system's words ("Permission denied")
    mode_t mode = 0;    // with Read: the permission bits
};

// Reads the regular file `path` whole (see FileState). A FIFO in its place does not block.
FileText readWholeFile(const std::string &path);

enum class WriteStatus {
    Written,
    TooLarge, // the file is larger than MaxFileSize and was left as it is
    Failed,
};

struct WriteResult {
    WriteStatus status = WriteStatus::Failed;
    std::string reason; // when Failed: why, in the system's words ("Permission denied")
};

// The change a replacement makes: given the file's text as it is now (empty when there is no
// file), the new text, or nothing to leave the file as it is.
using TextEdit = std::function<std::optional<std::string>(const std::string &current)>;

// Reads the file, applies `edit` and puts the result in the file's place, all under a lock
// beside the file (its name followed by ".lock"), so that a change that another process made
// meanwhile is read, and kept, before this one is made. The new text is written to a temporary
// file in the same folder, synced and renamed over the old one. A missing folder is created;
// the file's permissions stay.
// Symbolic links are followed as the system follows them when it opens the file: a relative
// link from the real folder that holds it, whatever links led to that folder. The file at the
// end of the links is replaced, and the links stay.
// A lock left by a process that has ended is taken over, at once or, when it names no process
// (its writer was killed as it made it), after a second; one that a running process holds is
// waited for up to LockWaitMilliseconds, after which the replacement fails. The temporary file
// is made only once the lock is held, and is gone when the replacement ends, however it ends;
// temporary files that killed writers left are removed (see removeStaleTemporaryFiles).
// Returns Failed, with the reason and without calling `edit`, leaving the file as it was, when
// the folder cannot be created or written, the links loop, the file exists but cannot be read
// or may not be written, or the lock cannot be had (anything but a file in the lock's place, a
// FIFO say, is refused at once); the reason is the system's wherever the system gives one.
// Returns TooLarge, without calling `edit`, for a file larger than MaxFileSize. Nothing is said
// on standard error: that is the caller's to do.
WriteResult replaceFile(const std::string &fileName, const TextEdit &edit);

} // namespace platform
