// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The stand-in Bible program: serves service QVWIN, topic VERSES, takes [GoTo("...")] executes,
// records each one and shows the reading. One instance per session bus.

#include "platform/dde/DdeServer.h"
#include "platform/exec/ProgramLauncher.h"
#include "platform/qvwin/StandIn.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    qvwin::ReadingWindow window;
    const QString log = qvwin::executeLogPath();
    platform::DdeServer server(QDBusConnection::sessionBus(), QStringLiteral("QVWIN"));
    server.addTopic(QStringLiteral("VERSES"), [&](const QByteArray &data, quint32 format) {
        const std::optional<QString> reading =
            format == platform::CF_TEXT ? qvwin::readingFromGoTo(data) : std::nullopt;
        qvwin::recordExecute(log, data, format, reading.has_value());
        if (reading)
            window.showReading(*reading);
        return reading.has_value();
    });

    switch (server.start()) {
    case platform::DdeServer::StartResult::Serving:
        break;
    case platform::DdeServer::StartResult::NameTaken:
        // Another instance serves already; it keeps its window as it is.
        return 0;
    case platform::DdeServer::StartResult::NoBus:
    case platform::DdeServer::StartResult::InvalidService:
        std::fputs("qvwin: no session bus; readings cannot be received\n", stderr);
        break;
    }

    bool given = false;
    const int showCommand = qEnvironmentVariableIntValue(platform::ShowCommandVariable, &given);
    qvwin::showAsAsked(window, given ? showCommand : platform::SW_SHOWNORMAL);
    return application.exec();
}
