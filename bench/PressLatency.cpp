// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// How long a press of the verse button takes to reach the stand-in Bible program: from the
// start of the press to the moment the stand-in has recorded the reading, once while it runs
// and once when the press has to start it. Prints medians; asserts nothing.
//
//   dbus-run-session -- <build>/bin/pelarin_bench_press [presses]
//
// Runs the stand-in offscreen and has it record into a temporary folder.

#include "link/VerseLink.h"
#include "platform/dde/DBusDdeTransport.h"
#include "platform/dde/TDdeClientConv.h"
#include "platform/exec/SystemLauncher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QTemporaryDir>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

const QString StandInName = QStringLiteral("org.pelarin.Dde.QVWIN");

struct Bench {
    QString log;
    platform::SystemLauncher launcher;
    platform::DBusDdeTransport transport{QDBusConnection::sessionBus()};
    platform::TDdeClientConv conversation{transport, launcher};

    // One press; returns the time until the log has grown, or a negative time when it did not
    // within ten seconds.
    double press(const QString &reading)
    {
        const qint64 before = QFileInfo(log).size();
        const auto begin = Clock::now();
        verselink::pressVerseButton(QStringLiteral("c:\\qvwin"), reading, reading.toStdString(),
                                    conversation, launcher);
        while (QFileInfo(log).size() == before) {
            if (Clock::now() - begin > std::chrono::seconds(10))
                return -1;
            std::this_thread::yield();
        }
        return Millis(Clock::now() - begin).count();
    }

    static bool stopStandIn()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const QDBusReply<uint> pid = bus->servicePid(StandInName);
        if (!pid.isValid())
            return true;
        ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (bus->isServiceRegistered(StandInName)) {
            if (Clock::now() > end)
                return false;
            std::this_thread::yield();
        }
        return true;
    }
};

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    const double median =
        times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    std::printf("%-28s n=%3zu  median %8.2f ms  min %8.2f ms  max %8.2f ms\n", what, times.size(),
                median, times.front(), times.back());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fputs("needs a session bus: run it under dbus-run-session\n", stderr);
        return 2;
    }
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PELARIN_QVWIN_RECORD", "1");

    Bench bench;
    bench.log = state.filePath(QStringLiteral("pelarin/qvwin/executes.log"));
    if (!Bench::stopStandIn())
        return 1;

    std::vector<double> cold;
    std::vector<double> warm;
    for (int i = 0; i < presses; ++i) {
        if (!Bench::stopStandIn())
            return 1;
        const double started = bench.press(QStringLiteral("Genesis 1-4"));
        const double running = bench.press(QStringLiteral("Genesis 5-8"));
        if (started < 0 || running < 0) {
            std::fputs("a reading did not arrive within ten seconds\n", stderr);
            return 1;
        }
        cold.push_back(started);
        warm.push_back(running);
    }
    Bench::stopStandIn();

    report("stand-in running", warm);
    report("stand-in started by press", cold);
    return 0;
}
