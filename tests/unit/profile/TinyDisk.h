// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>

// A small file system of its own for the tests of a full disk: a tmpfs mounted in a child
// process's own mount namespace, so that neither the test's process nor the machine sees it.

namespace tests {

namespace tinydisk {

inline bool writeText(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return done;
}

// A mount namespace of the process's own: as root directly, otherwise inside a user namespace
// where the process is root.
inline bool ownMountNamespace()
{
    if (::geteuid() == 0)
        return ::unshare(CLONE_NEWNS) == 0;
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeText("/proc/self/setgroups", "deny")
        && writeText("/proc/self/uid_map", "0 " + uid + " 1")
        && writeText("/proc/self/gid_map", "0 " + gid + " 1");
}

} // namespace tinydisk

// Runs `work` in a child process that sees a tmpfs of `bytes` bytes (whole pages) mounted on
// the existing folder `folder`, and returns the text that `work` returned. Returns nullopt
// when no tmpfs can be mounted here (not root and no user namespaces) or the child did not end
// normally.
template <typename Work>
std::optional<std::string> onTinyDisk(const std::string &folder, std::size_t bytes, Work work)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (!tinydisk::ownMountNamespace()
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("pelarin-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(2);
        const std::string said = work();
        std::size_t at = 0;
        while (at < said.size()) {
            const ssize_t done = ::write(pipe[1], said.data() + at, said.size() - at);
            if (done <= 0)
                ::_exit(3);
            at += static_cast<std::size_t>(done);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return said;
}

// Fills the file system that holds `folder` with the file `folder`/filler, then gives back
// `leaveBytes` of it. Returns false when the disk did not fill as expected.
inline bool fillDisk(const std::string &folder, std::size_t leaveBytes)
{
    const std::string filler = folder + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::string page(4096, 'f');
    off_t size = 0;
    for (;;) {
        const ssize_t done = ::write(fd, page.data(), page.size());
        if (done <= 0)
            break;
        size += done;
    }
    const bool full = errno == ENOSPC && size >= static_cast<off_t>(leaveBytes)
        && ::ftruncate(fd, size - static_cast<off_t>(leaveBytes)) == 0;
    ::close(fd);
    return full;
}

} // namespace tests
