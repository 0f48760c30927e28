// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "SessionBus.h"

#include "bible-programs/first-stage/BusQuestion.h"
#include "platform/dde/DdeBusName.h"
#include "platform/exec/SystemLauncher.h"
#include "reading/ServiceNames.h"

#include <cstdio>
#include <cstdlib>

namespace served {

// Settles, before Qt connects, whether this process uses a session bus: a missing address rules
// out starting a daemon, silence cuts the bus off, and otherwise nothing is changed.
void settleSessionBus(const char *program, std::chrono::milliseconds patience)
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) {
        platform::neverAutoLaunchSessionBus();
        return;
    }
    const firststage::bus::Owner answer =
        firststage::bus::nameHasOwner(address, platform::ddeBusName(reading::Service), patience);
    // Owned or not makes no difference here; SingleInstance::arrive asks for the owner itself.
    if (answer != firststage::bus::Owner::NoAnswer)
        return;
    std::fprintf(stderr, "%s: the session bus does not answer; going on without it\n", program);
    platform::cutOffSessionBus();
}

} // namespace served
