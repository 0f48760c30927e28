// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// How long a press of the verse button takes to reach the Bible reader: from the
// start of the press to the moment the reader has recorded the reading, once while it runs
// and once when the press has to start it. Prints medians; asserts nothing.
//
//   dbus-run-session -- <build>/bin/pelarin_bench_press [presses]
//
// Runs the reader offscreen and has it record into a temporary folder.

#include "link/VerseLink.h"
#include "platform/dde/DBusDdeTransport.h"
#include "platform/dde/DdeNames.h"
#include "platform/dde/TDdeClientConv.h"
#include "platform/exec/SessionBusReadiness.h"
#include "platform/exec/SystemLauncher.h"
#include "reading/ServiceNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

const QString ReaderName = QStringLiteral("org.pelarin.Dde.QVWIN");

struct Bench {
    QString log;
    QString reading;
    // As the program sets them up.
    platform::SessionBusReadiness readiness{QDBusConnection::sessionBus()};
    platform::SystemLauncher launcher{platform::installedDriveLayout(), &readiness,
                                      std::chrono::seconds(5),
                                      platform::ddeBusName(QString::fromLatin1(reading::Service))};
    platform::DBusDdeTransport transport{QDBusConnection::sessionBus()};
    platform::TDdeClientConv conversation{transport, launcher};
    verselink::VersePresses presses{conversation,
                                    launcher,
                                    {[] { return std::string("c:\\qvwin"); },
                                     [this] { return reading; },
                                     [this] { return reading.toStdString(); }}};

    struct Times {
        double sent = -1;     // the press is over: the macro went to the bus
        double recorded = -1; // the reader has recorded it
    };

    // One press; the times are negative when the press did not end, or the log did not grow,
    // within ten seconds.
    Times press(const QString &shown)
    {
        reading = shown;
        const qint64 before = QFileInfo(log).size();
        Times times;
        const auto begin = Clock::now();
        presses.press();
        while (QFileInfo(log).size() == before || presses.busy()) {
            if (times.sent < 0 && !presses.busy())
                times.sent = Millis(Clock::now() - begin).count();
            if (Clock::now() - begin > std::chrono::seconds(10))
                return {};
            QCoreApplication::processEvents();
        }
        if (times.sent < 0)
            times.sent = Millis(Clock::now() - begin).count();
        times.recorded = Millis(Clock::now() - begin).count();
        return times;
    }

    // Waits until the programs that the presses started have left, all but the one that
    // serves: a second start on its way out could otherwise take the service over once the
    // server is stopped, and the next "cold" press would find it.
    static bool waitForSecondStarts()
    {
        const QDBusReply<uint> server =
            QDBusConnection::sessionBus().interface()->servicePid(ReaderName);
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (runningChildren(server.isValid() ? static_cast<pid_t>(server.value()) : 0) > 0) {
            if (Clock::now() > end)
                return false;
            QCoreApplication::processEvents();
        }
        return true;
    }

    // Our children that still run (not zombies), but `except`.
    static int runningChildren(pid_t except)
    {
        int count = 0;
        QDir proc(QStringLiteral("/proc"));
        for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool isPid = false;
            const pid_t pid = static_cast<pid_t>(entry.toInt(&isPid));
            if (!isPid || pid == except)
                continue;
            QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            char state = 0;
            int parent = 0;
            if (close > 0
                && std::sscanf(line.constData() + close + 1, " %c %d", &state, &parent) == 2
                && parent == ::getpid() && state != 'Z')
                ++count;
        }
        return count;
    }

    static void settle(std::chrono::milliseconds pause)
    {
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec();
    }

    static bool stopReader()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const QDBusReply<uint> pid = bus->servicePid(ReaderName);
        if (!pid.isValid())
            return true;
        ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (bus->isServiceRegistered(ReaderName)) {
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
    if (!Bench::stopReader())
        return 1;

    std::vector<double> cold;
    std::vector<double> warm;
    std::vector<double> coldSent;
    std::vector<double> warmSent;
    for (int i = 0; i < presses; ++i) {
        if (!Bench::stopReader())
            return 1;
        const Bench::Times started = bench.press(QStringLiteral("Genesis 1-4"));
        // A user presses again when the reader is idle, not while it still shows the reading.
        Bench::settle(std::chrono::milliseconds(300));
        const Bench::Times running = bench.press(QStringLiteral("Genesis 5-8"));
        if (started.recorded < 0 || running.recorded < 0 || !Bench::waitForSecondStarts()) {
            std::fputs("a reading did not arrive within ten seconds\n", stderr);
            return 1;
        }
        cold.push_back(started.recorded);
        warm.push_back(running.recorded);
        coldSent.push_back(started.sent);
        warmSent.push_back(running.sent);
    }
    Bench::stopReader();

    report("reader running", warm);
    report("  of it, the press itself", warmSent);
    report("reader started by press", cold);
    report("  of it, the press itself", coldSent);
    return 0;
}
