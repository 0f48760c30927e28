// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// What a flood of connects from one peer costs the Bible reader: starts the reader
// offscreen on the session bus, sends it `count` Connect calls from one connection, and prints
// the reader's resident memory before and after, with how the calls were answered. Asserts
// nothing.
//
//   dbus-run-session -- <build>/bin/pelarin_bench_connect_flood [count] [open|cycle|leave]
//
// "open" (the default) never terminates a conversation; "cycle" terminates each one it got
// before the next connect; "leave" connects from a new connection each time, which leaves the
// bus without terminating; "goto" connects once and sends `count` readings in that one
// conversation, the largest reading and Genesis 1 in turn, and prints the memory once more
// when the reader has had three seconds to settle.

#include "platform/dde/DdeNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace std::chrono_literals;

const QString ReaderName = QStringLiteral("org.pelarin.Dde.QVWIN");

// Resident memory of process `pid` in KiB, from /proc; 0 when it cannot be read.
double residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

bool waitForName(QDBusConnection &bus, bool owned)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (bus.interface()->isServiceRegistered(ReaderName) != owned) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

QDBusMessage connectCall()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        ReaderName, QString::fromLatin1(platform::DdeServerPath),
        QString::fromLatin1(platform::DdeServerInterface), QStringLiteral("Connect"));
    call << QStringLiteral("VERSES");
    return call;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int count = args.size() > 1 ? args[1].toInt() : 100000;
    const QString mode = args.value(2, QStringLiteral("open"));

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface()->isServiceRegistered(ReaderName)) {
        std::fputs("needs a session bus without a reader on it\n", stderr);
        return 2;
    }
    QTemporaryDir state;
    QProcess readerProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    readerProcess.setProcessEnvironment(env);
    readerProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    readerProcess.start(QStringLiteral(PELARIN_READER), {});
    if (!readerProcess.waitForStarted() || !waitForName(bus, true)) {
        std::fputs("the reader did not start serving\n", stderr);
        return 1;
    }
    // One call answered first, so that the reader's own start-up is behind us.
    bus.call(connectCall());
    const double before = residentKiB(readerProcess.processId());

    QMap<QString, int> answers; // reply or error name -> how many
    const auto tally = [&](const QDBusMessage &reply) {
        ++answers[reply.type() == QDBusMessage::ErrorMessage ? reply.errorName()
                                                             : QStringLiteral("accepted")];
    };
    if (mode == QLatin1String("goto")) {
        const QDBusMessage connected = bus.call(connectCall());
        tally(connected);
        const QString path = connected.arguments().value(1).value<QDBusObjectPath>().path();
        const auto execute = [&](const char *reading) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                connected.service(), path, QString::fromLatin1(platform::DdeConversationInterface),
                QStringLiteral("Execute"));
            call << QByteArray("[GoTo(\"") + reading + QByteArray("\")]") + QByteArray(1, '\0')
                 << quint32(platform::CF_TEXT);
            return bus.asyncCall(call);
        };
        for (int sent = 0; sent < count;) {
            QList<QDBusPendingCall> pending;
            for (int i = 0; i < 200 && sent < count; ++i, ++sent)
                pending.append(
                    execute(sent % 2 ? "Genesis 1" : "Psalms 1-150, Isaiah 1-66, Jeremiah 1-52"));
            for (QDBusPendingCall &call : pending) {
                call.waitForFinished();
                tally(call.reply());
            }
        }
    } else if (mode == QLatin1String("leave")) {
        // Each connect from a connection of its own, which then leaves without a word.
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("peer%1").arg(i);
            QDBusConnection peer = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            tally(peer.call(connectCall()));
            peer = QDBusConnection(QString());
            QDBusConnection::disconnectFromBus(name);
        }
        // The bus tells the reader of the peers gone before it passes on this call.
        bus.call(connectCall());
    } else {
        // Calls go out in batches, so that the bus never holds more than a batch for the
        // reader; one at a time when each conversation ends before the next connect.
        const bool cycle = mode == QLatin1String("cycle");
        const int batch = cycle ? 1 : 200;
        for (int sent = 0; sent < count;) {
            QList<QDBusPendingCall> pending;
            for (int i = 0; i < batch && sent < count; ++i, ++sent)
                pending.append(bus.asyncCall(connectCall()));
            for (QDBusPendingCall &call : pending) {
                call.waitForFinished();
                const QDBusMessage reply = call.reply();
                tally(reply);
                if (!cycle || reply.type() == QDBusMessage::ErrorMessage)
                    continue;
                const QString path = reply.arguments().value(1).value<QDBusObjectPath>().path();
                QDBusMessage terminate = QDBusMessage::createMethodCall(
                    reply.service(), path, QString::fromLatin1(platform::DdeConversationInterface),
                    QStringLiteral("Terminate"));
                terminate.setAutoStartService(false);
                bus.call(terminate);
            }
        }
    }
    const double after = residentKiB(readerProcess.processId());

    std::printf("connects: %d (%s)\n", count, qPrintable(mode));
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        std::printf("  %s: %d\n", qPrintable(it.key()), it.value());
    std::printf("reader resident memory: %.1f MiB before, %.1f MiB after\n", before / 1024.0,
                after / 1024.0);
    if (mode == QLatin1String("goto")) {
        std::this_thread::sleep_for(3s);
        std::printf("  and %.1f MiB three seconds later\n",
                    residentKiB(readerProcess.processId()) / 1024.0);
    }

    readerProcess.terminate();
    readerProcess.waitForFinished();
    return 0;
}
