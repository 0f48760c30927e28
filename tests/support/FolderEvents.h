// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tests {

// What happens to the names in one folder, in the order the kernel saw it: files made in it,
// renamed into it and removed from it. Only what happens while the object lives is seen.
// The constructor throws when the folder cannot be watched.
class FolderEvents {
public:
    explicit FolderEvents(const std::filesystem::path &folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd < 0
            || ::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE) < 0)
            throw std::system_error(errno, std::generic_category(), "inotify " + folder.string());
    }
    ~FolderEvents() { ::close(m_fd); }
    FolderEvents(const FolderEvents &) = delete;
    FolderEvents &operator=(const FolderEvents &) = delete;

    // The events since the last call, each "create <name>", "rename <name>" (a file renamed
    // to <name>) or "delete <name>".
    std::vector<std::string> take()
    {
        std::vector<std::string> events;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return events;
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const char *name = buffer + at + sizeof event;
                const char *kind = (event.mask & IN_CREATE) ? "create "
                    : (event.mask & IN_MOVED_TO)            ? "rename "
                                                            : "delete ";
                if (event.len > 0)
                    events.push_back(kind + std::string(name));
                at += static_cast<ssize_t>(sizeof event + event.len);
            }
        }
    }

private:
    int m_fd;
};

} // namespace tests
