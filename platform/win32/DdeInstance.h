// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The DDE management library's instance of the calling thread: a client, with ANSI names
// (DdeInitializeA; the service and topic are in the Windows ANSI character set, and the W
// functions would hand an ANSI server other bytes). It hears which services start serving, so
// that a started program can be waited for. Use it, and destroy it, on the thread that made
// it, one per thread; that thread must handle its messages (waitUntil does while it waits).
class DdeInstance {
public:
    DdeInstance();
    ~DdeInstance();
    DdeInstance(const DdeInstance &) = delete;
    DdeInstance &operator=(const DdeInstance &) = delete;

    // 0 when the library was set up, else its error (DMLERR_...).
    unsigned error() const { return m_error; }
    unsigned long id() const { return m_id; }

    // How many times a server has registered `service` (letter case ignored) since the instance
    // was set up.
    unsigned registrations(std::string_view service) const;

    // Called by the library's callback on this thread.
    void registered(std::string service);

private:
    unsigned long m_id = 0;
    unsigned m_error = 0;
    std::vector<std::string> m_registered; // one entry per registration
};

} // namespace platform
