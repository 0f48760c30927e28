// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Files and folders that refuse writes, for the tests of failing writes of the settings file.

// Permission bits stop neither reads nor writes for root.
inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// Sets or clears the file system's immutable flag, which stops writes even for root. Returns
// false where the file system or the user cannot have it.
inline bool setImmutable(const std::string &path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Makes `path` refuse writes: its permission bits for other users, the immutable flag for
// root. Returns false when neither can work here.
inline bool makeUnwritable(const std::string &path, std::filesystem::perms bits)
{
    std::filesystem::permissions(path, bits);
    return !runningAsRoot() || setImmutable(path, true);
}
