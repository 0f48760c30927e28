// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// A served program's session bus, settled before Qt touches it: a daemon that does not answer
// leaves the program without a bus in bounded time, and what the program starts sees the
// environment as it was. Each test runs in a process of its own, as the settling is for good.

#include "bible-programs/served/SessionBus.h"
#include "platform/exec/SystemLauncher.h"
#include "tests/support/Await.h"
#include "tests/support/Poll.h"
#include "tests/support/TempFolder.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string sessionBusVariable()
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address ? address : "(unset)";
}

// What a program that SystemLauncher starts finds in DBUS_SESSION_BUS_ADDRESS.
std::string childSees(const tests::TempFolder &folder)
{
    const fs::path record = folder.path() / "child-saw";
    platform::SystemLauncher launcher({folder.path() / "drives", 'c', folder.path()});
    const std::string script = "printf %s \\\"${DBUS_SESSION_BUS_ADDRESS-(unset)}\\\" > "
        + record.string() + ".part && mv " + record.string() + ".part " + record.string();
    EXPECT_GT(await::winExec(launcher, "/bin/sh -c \"" + script + "\"", 1), 31u);
    EXPECT_TRUE(tests::pollUntil(5s, [&] { return fs::exists(record); }));
    return tests::readBytes(record);
}

TEST(SessionBus, ADaemonThatNeverAnswersLeavesTheProgramWithoutABusInTime)
{
    // A daemon that takes connections and never says a word, as a stopped one does.
    tests::TempFolder folder;
    const std::string path = folder.filePath("bus");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 4), 0);
    const std::string silent = "unix:path=" + path;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", silent.c_str(), 1);

    const auto begin = Clock::now();
    served::settleSessionBus("test", 300ms);
    // Fixed: Qt's bus library, given this address, waited for the daemon's answer for ever.
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
    const auto took = Clock::now() - begin;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 3s);
    EXPECT_NE(sessionBusVariable(), silent);
    EXPECT_EQ(childSees(folder), silent);
    ::close(listening);
}

TEST(SessionBus, ABusThatAnswersIsKept)
{
    const std::string bus = sessionBusVariable();
    served::settleSessionBus("test", 5s);
    EXPECT_EQ(sessionBusVariable(), bus);
    EXPECT_TRUE(QDBusConnection::sessionBus().isConnected());
    tests::TempFolder folder;
    EXPECT_EQ(childSees(folder), bus);
}

TEST(SessionBus, NoAddressStartsNoBusAndStaysUnsetForWhatItStarts)
{
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    served::settleSessionBus("test", 5s);
    EXPECT_NE(sessionBusVariable(), "(unset)");
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
    tests::TempFolder folder;
    EXPECT_EQ(childSees(folder), "(unset)");
}

} // namespace
