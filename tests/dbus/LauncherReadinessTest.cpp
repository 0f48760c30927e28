// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The launcher's wait for a started program to come onto the session bus.

#include "platform/exec/SessionBusReadiness.h"
#include "platform/exec/SystemLauncher.h"
#include "tests/support/Await.h"
#include "tests/support/Poll.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const QString Peer = QStringLiteral(PELARIN_TEST_BUS_PEER);

// The pid a peer wrote to `file`, waiting for it at most five seconds; 0 when none came.
pid_t waitForPid(const QString &file)
{
    if (!tests::pollUntil(5s, [&] { return QFile::exists(file); }))
        return 0;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<pid_t>(in.readAll().toInt());
}

struct ReadinessCase {
    const char *name;
    QString peerOptions; // what the started program does
    bool otherClaims;    // meanwhile another program, not started by the launcher, claims a name
    bool leaves;         // the started program leaves by itself (and is not to be ended)
    std::chrono::milliseconds atLeast;
    std::chrono::milliseconds below;
};

class Readiness : public testing::TestWithParam<ReadinessCase> {};

TEST_P(Readiness, EndsWhenTheProgramClaimsANameOrExitsOrAfterFiveSeconds)
{
    const ReadinessCase &c = GetParam();
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    const tests::TempFolder folder;
    const QString pidFile = folder.qFilePath("pid");
    const QString otherPidFile = folder.qFilePath("other");
    platform::SessionBusReadiness readiness(QDBusConnection::sessionBus());
    platform::SystemLauncher launcher(platform::installedDriveLayout(), &readiness);

    qint64 other = 0;
    if (c.otherClaims) {
        ASSERT_TRUE(QProcess::startDetached(
            Peer,
            {QStringLiteral("--pid-file"), otherPidFile, QStringLiteral("--claim"),
             QStringLiteral("org.example.Other"), QStringLiteral("--after"), QStringLiteral("300")},
            QString(), &other));
    }
    const std::string commandLine =
        (Peer + QStringLiteral(" --pid-file ") + pidFile + QLatin1Char(' ') + c.peerOptions)
            .toStdString();

    const auto begin = Clock::now();
    const std::optional<unsigned> result =
        await::winExec(launcher, commandLine, platform::SW_SHOWNORMAL);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);

    EXPECT_GT(result, 31u);
    EXPECT_GE(spent, c.atLeast);
    EXPECT_LT(spent, c.below);
    if (c.otherClaims) {
        // The other program's claim came well inside the wait, and did not end it.
        EXPECT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.example.Other")));
    }
    const pid_t started = waitForPid(pidFile);
    if (started > 0 && !c.leaves)
        ::kill(started, SIGTERM);
    if (other > 0)
        ::kill(static_cast<pid_t>(other), SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(
    SystemLauncher, Readiness,
    testing::Values(
        ReadinessCase{"ClaimsANameAndReturnsEarly",
                      QStringLiteral("--claim org.example.Started --after 300"), false, false,
                      250ms, 2500ms},
        ReadinessCase{"NeverClaimsAndWaitsFiveSeconds", QString(), false, false, 4900ms, 6500ms},
        ReadinessCase{"AClaimByAnotherProgramDoesNotCount", QString(), true, false, 4900ms, 6500ms},
        ReadinessCase{"ExitsAtOnce", QStringLiteral("--live 0"), false, true, 0ms, 2000ms}),
    tests::RowName());

struct OwnerCase {
    const char *name;
    bool owned; // the ready service has an owner when the start is made
    std::chrono::milliseconds atLeast;
    std::chrono::milliseconds below;
};

class ReadyService : public testing::TestWithParam<OwnerCase> {};

// When the service that the start is for is served already, there is nothing to wait for,
// although the program started never claims a name.
TEST_P(ReadyService, NeedsNoWaitWhenItHasAnOwner)
{
    const OwnerCase &c = GetParam();
    const QString service = QStringLiteral("org.example.Serving");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (c.owned) {
        ASSERT_TRUE(bus.registerService(service));
    }
    const tests::TempFolder folder;
    const QString pidFile = folder.qFilePath("pid");
    platform::SessionBusReadiness readiness(bus);
    platform::SystemLauncher launcher(platform::installedDriveLayout(), &readiness, 5s, service);

    const auto begin = Clock::now();
    const std::optional<unsigned> result =
        await::winExec(launcher, (Peer + QStringLiteral(" --pid-file ") + pidFile).toStdString(),
                       platform::SW_SHOWNORMAL);
    const auto spent = Clock::now() - begin;

    EXPECT_GT(result, 31u);
    EXPECT_GE(spent, c.atLeast);
    EXPECT_LT(spent, c.below);
    const pid_t started = waitForPid(pidFile);
    EXPECT_GT(started, 0) << "the program was started all the same";
    if (started > 0)
        ::kill(started, SIGTERM);
    if (c.owned)
        bus.unregisterService(service);
}

INSTANTIATE_TEST_SUITE_P(SystemLauncher, ReadyService,
                         testing::Values(OwnerCase{"Owned", true, 0ms, 1000ms},
                                         OwnerCase{"NotOwned", false, 4900ms, 6500ms}),
                         tests::RowName());

// Our connections to the bus, counted by their unique names.
int connectionsOfThisProcess()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    int count = 0;
    for (const QString &name : bus->registeredServiceNames().value()) {
        if (name.startsWith(QLatin1Char(':'))
            && bus->servicePid(name).value() == static_cast<uint>(::getpid()))
            ++count;
    }
    return count;
}

// The wait for a start's readiness uses the one connection the program has.
TEST(SystemLauncher, WaitsWithoutANewBusConnection)
{
    ASSERT_EQ(connectionsOfThisProcess(), 1);
    const tests::TempFolder folder;
    platform::SessionBusReadiness readiness(QDBusConnection::sessionBus());
    platform::SystemLauncher launcher(platform::installedDriveLayout(), &readiness);
    QObject context;
    std::vector<pid_t> started;
    for (int i = 0; i < 3; ++i) {
        const QString pidFile = folder.qFilePath("pid" + std::to_string(i));
        bool done = false;
        launcher.winExec((Peer + QStringLiteral(" --pid-file ") + pidFile).toStdString(),
                         platform::SW_SHOWNORMAL, &context, [&](unsigned) { done = true; });
        started.push_back(waitForPid(pidFile));
        EXPECT_FALSE(done) << "the program never claims a name: its start is still waited for";
    }

    EXPECT_EQ(connectionsOfThisProcess(), 1);
    for (const pid_t pid : started) {
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
}

} // namespace
