// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The stand-in Bible program: serves service QVWIN, topic VERSES, takes [GoTo("...")] executes,
// records each one and shows the reading. One instance per session bus.

#include "platform/dde/DdeNames.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/GoToMacro.h"
#include "platform/exec/ProgramLauncher.h"
#include "platform/qvwin/StandIn.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    bool given = false;
    const int showCommand = qEnvironmentVariableIntValue(platform::ShowCommandVariable, &given);
    qvwin::recordStart(qvwin::startLogPath(), given ? showCommand : platform::SW_SHOWNORMAL);

    // One instance per session bus: a second start leaves at once, before it shows anything.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()
        && bus.interface()->isServiceRegistered(platform::ddeBusName(QStringLiteral("QVWIN"))))
        return 0;

    qvwin::ReadingWindow window;
    const QString log = qvwin::executeLogPath();
    platform::DdeServer server(QDBusConnection::sessionBus(), QStringLiteral("QVWIN"));
    server.addTopic(QStringLiteral("VERSES"), [&](const QByteArray &data, quint32 format) {
        const std::optional<QString> reading =
            format == platform::CF_TEXT ? platform::readingFromGoTo(data) : std::nullopt;
        qvwin::recordExecute(log, data, format, reading.has_value());
        if (reading)
            window.showReading(*reading);
        return reading.has_value();
    });

    qvwin::showAsAsked(window, given ? showCommand : platform::SW_SHOWNORMAL);
    // The service is offered once the event loop runs, so that a client that sees the name
    // appear is answered at once; starting programs wait for that moment.
    QTimer::singleShot(0, &application, [&server] {
        switch (server.start()) {
        case platform::DdeServer::StartResult::Serving:
            break;
        case platform::DdeServer::StartResult::NameTaken:
            // Another instance came first after all; it keeps its window as it is.
            QCoreApplication::exit(0);
            break;
        case platform::DdeServer::StartResult::PathTaken:
        case platform::DdeServer::StartResult::InvalidService:
            std::fputs("qvwin: cannot serve; readings cannot be received\n", stderr);
            break;
        case platform::DdeServer::StartResult::NoBus:
            std::fputs("qvwin: no session bus; readings cannot be received\n", stderr);
            break;
        }
    });
    return application.exec();
}
