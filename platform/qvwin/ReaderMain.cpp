// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The Bible reader: serves service QVWIN, topic VERSES, takes [GoTo("...")] executes and shows
// the reading's text. One instance per session bus, and one without a bus. The first stage
// (qvwin) becomes this program when no instance serves yet.

#include "platform/dde/DdeNames.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/GoToMacro.h"
#include "platform/exec/SystemLauncher.h"
#include "platform/qvwin/ReaderWindow.h"
#include "platform/qvwin/ShowCommand.h"
#include "platform/qvwin/SoloStart.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdio>
#include <optional>

namespace {

const QString Service = QStringLiteral("QVWIN");
constexpr char Program[] = "qvwin";

void recordExecute(const QByteArray &data, quint32 format, bool accepted)
{
    const QByteArray record = QByteArrayLiteral("execute format=") + QByteArray::number(format)
        + QByteArrayLiteral(" length=") + QByteArray::number(data.size())
        + (accepted ? QByteArrayLiteral(" accepted\n") : QByteArrayLiteral(" refused\n")) + data
        + '\n';
    qvwin::appendRecord(qvwin::stateFolder(Program) + "/executes.log", record.toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    platform::neverAutoLaunchSessionBus();

    QApplication application(argc, argv);
    const bool records = qvwin::recordsWanted();

    QDBusConnection bus = QDBusConnection::sessionBus();
    int noBusLock = -1;
    if (bus.isConnected()) {
        // Another instance came first: it keeps its window as it is.
        if (bus.interface()->isServiceRegistered(platform::ddeBusName(Service)))
            return 0;
    } else if (qvwin::takeLock(qvwin::noBusLockPath(Program), noBusLock)
               == qvwin::LockResult::HeldByAnother) {
        return 0;
    }

    qvwin::ReaderWindow window;
    platform::DdeServer server(bus, Service);
    server.addTopic(QStringLiteral("VERSES"), [&](const QByteArray &data, quint32 format) {
        const std::optional<QString> reading =
            format == platform::CF_TEXT ? platform::readingFromGoTo(data) : std::nullopt;
        if (records)
            recordExecute(data, format, reading.has_value());
        if (reading)
            window.showReading(*reading);
        return reading.has_value();
    });

    qvwin::showAsAsked(window, qvwin::askedShowCommand());
    platform::DdeServer::startOnceTheLoopRuns([&server] { return server.start(); },
                                              [&window](platform::DdeServer::StartResult result) {
        if (result == platform::DdeServer::StartResult::NoBus) {
            window.showMessage(QStringLiteral("Readings cannot reach this reader: there is no session bus."));
            return;
        }
        std::fputs("qvwin: cannot serve; readings cannot be received\n", stderr);
        window.showMessage(QStringLiteral("Readings cannot reach this reader: it cannot serve on the session bus."));
    });
    return application.exec();
}
