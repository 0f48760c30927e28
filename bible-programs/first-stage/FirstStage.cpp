// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "FirstStage.h"

#include "bible-programs/first-stage/BusQuestion.h"
#include "bible-programs/first-stage/BusWire.h"
#include "bible-programs/first-stage/SoloStart.h"
#include "platform/dde/DdeBusName.h"
#include "platform/exec/ShowCommand.h"
#include "platform/exec/StartupId.h"
#include "reading/ServiceNames.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace firststage {

namespace {

enum class Bus { Owned, Free, None, Unknown };

// The startup ID and activation token of the user's action that started us, for the running
// instance to come forward with; nothing when neither is set.
std::string activationForTheRunningOne(const char *busName)
{
    std::vector<std::pair<std::string, std::string>> platformData;
    for (const auto &[variable, key] :
         {std::pair{platform::StartupIdVariable, "desktop-startup-id"},
          std::pair{platform::ActivationTokenVariable, "activation-token"}}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            platformData.emplace_back(key, value);
    }
    if (platformData.empty())
        return {};
    constexpr std::uint32_t ActivateSerial = 3; // after Hello and the question
    return bus::activateCall(ActivateSerial, busName, reading::ActivationPath, platformData);
}

// Whether busName has an owner on the session bus; when it has, the owner is told of the
// user's action that started us. Unknown when the bus's address is one that only a D-Bus
// library can reach: the real program then asks itself.
Bus serviceOwner(const char *busName)
{
    // Only an address that is given: a D-Bus library finds an unset one through the display
    // and may start a bus daemon of its own, which would outlive us.
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address)
        return Bus::None;
    // A daemon that has not answered by then is taken for none, as one that is not there.
    constexpr std::chrono::seconds Patience(5);
    switch (bus::nameHasOwner(address, busName, Patience, activationForTheRunningOne(busName))) {
    case bus::Owner::Owned:
        return Bus::Owned;
    case bus::Owner::Free:
        return Bus::Free;
    case bus::Owner::NoAnswer:
        return Bus::None;
    case bus::Owner::Unreachable:
        break;
    }
    return Bus::Unknown;
}

std::string nextProgram(const char *next)
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return next;
    std::string path(self, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + next;
}

} // namespace

int runFirstStage(const FirstStage &stage, char **argv)
{
    if (stage.records && recordsWanted()) {
        const std::string record =
            "start show=" + std::to_string(platform::askedShowCommand()) + "\n";
        appendRecord(stateFolder(stage.program) + "/starts.log", record);
    }

    switch (serviceOwner(platform::ddeBusName(reading::Service).c_str())) {
    case Bus::Owned:
        // The running instance gets the reading; this start has nothing left to do.
        _exit(0);
    case Bus::None: {
        // Only a look: the real program takes the lock itself, and one of two starts racing
        // here finds it taken there.
        int fd = -1;
        if (takeNoBusLock(stage.program, fd) == LockResult::HeldByAnother)
            _exit(0);
        if (fd >= 0)
            ::close(fd);
        break;
    }
    case Bus::Free:
    case Bus::Unknown:
        break;
    }

    const std::string program = nextProgram(stage.next);
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], program.c_str(), std::strerror(errno));
    return 127;
}

} // namespace firststage
