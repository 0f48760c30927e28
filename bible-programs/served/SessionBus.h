// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <chrono>

// The session bus of a served program, settled before Qt touches it: Qt's D-Bus library waits
// without a deadline for a daemon that takes the connection and never answers (one that is
// stopped, say), and a start must never hang with no window.

namespace served {

// How long a served program waits for the session bus to answer. Its first stage has asked
// already, with a patience of its own; this is the second look, for the program itself.
constexpr std::chrono::seconds BusPatience(3);

// Call first thing in main, before the application object. With DBUS_SESSION_BUS_ADDRESS
// unset or empty, no bus daemon may be started for us (platform::neverAutoLaunchSessionBus).
// Otherwise asks the bus once, over a socket of its own, whether the readings' service has an
// owner; when the daemon does not answer within `patience` (or refuses, or no socket of the
// address takes the connection), this process goes on as without a bus
// (platform::cutOffSessionBus): the lock without a bus, the window that says so. An address
// that only a D-Bus library can reach (TCP, say) is left to it. `program` begins the line on
// standard error that says the bus is not answering.
void settleSessionBus(const char *program, std::chrono::milliseconds patience = BusPatience);

} // namespace served
