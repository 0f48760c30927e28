// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <chrono>
#include <string_view>

// One question to a D-Bus daemon over a Unix socket of its own, with nothing but the C library:
// what a first stage asks before it knows whether its program is needed.

namespace firststage::bus {

enum class Owner {
    Owned,      // the daemon says the name has an owner
    Free,       // the daemon says it has none
    NoAnswer,   // the socket is not there, or the daemon refused us, answered with an error,
                // broke the protocol or said nothing within the time given
    Unreachable // the addresses name no Unix socket that can be connected to from here
};

// Asks the bus at `addresses` (a D-Bus address list, as DBUS_SESSION_BUS_ADDRESS holds it)
// whether `name` has an owner: connects to the first of its Unix sockets that takes the
// connection, authenticates as this user (EXTERNAL), says Hello, asks NameHasOwner and closes
// the connection, all within `timeout`. When the name is owned and `whenOwned` holds a
// message (a call that expects no reply), it is sent before the connection closes.
Owner nameHasOwner(std::string_view addresses, std::string_view name,
                   std::chrono::milliseconds timeout, std::string_view whenOwned = {});

} // namespace firststage::bus
