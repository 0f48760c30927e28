// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The Bible reader: serves the readings (service QVWIN, topic VERSES), takes [GoTo("...")]
// executes and shows the reading's text. One instance per session bus, and one without a bus.
// The first stage (qvwin) becomes this program when no instance serves yet.

#include "bible-programs/first-stage/SoloStart.h"
#include "bible-programs/reader/ReaderWindow.h"
#include "bible-programs/reader/ShowAsAsked.h"
#include "bible-programs/served/Activation.h"
#include "bible-programs/served/ServedProgram.h"
#include "bible-programs/served/SessionBus.h"
#include "platform/exec/ShowCommand.h"
#include "platform/vcl/ColorScheme.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>

namespace {

// The name its first stage gives its lock and records.
constexpr char Program[] = "qvwin";

void recordExecute(const QByteArray &data, quint32 format, bool accepted)
{
    const QByteArray record = QByteArrayLiteral("execute format=") + QByteArray::number(format)
        + QByteArrayLiteral(" length=") + QByteArray::number(data.size())
        + (accepted ? QByteArrayLiteral(" accepted\n") : QByteArrayLiteral(" refused\n")) + data
        + '\n';
    firststage::appendRecord(firststage::stateFolder(Program) + "/executes.log",
                             record.toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    served::settleSessionBus(Program);

    QApplication application(argc, argv);
    // Its menu entry, by which desktops name and group its window.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pelarin.Reader"));

    QDBusConnection bus = QDBusConnection::sessionBus();
    served::SingleInstance instance(Program);
    // Another instance came first: it keeps its window as it is.
    if (instance.arrive(bus) == served::Arrival::AnotherServes)
        return 0;
    platform::followDesktopColorScheme(bus);

    reader::ReaderWindow window;
    served::ReadingServer server(
        bus,
        [&window](const QString &reading) {
            window.showReading(reading);
            return true;
        },
        firststage::recordsWanted() ? served::ReadingServer::ExecuteRecord(recordExecute)
                                    : served::ReadingServer::ExecuteRecord());

    // A start that finds this reader running hands it the user's action, to come forward with.
    served::ActivationServer activation([&window](const served::ActivationRequest &request) {
        if (window.isVisible())
            served::comeForwardFor(window, request);
    });
    activation.registerOn(bus);

    // The name first, then the window: a start that loses the race leaves unseen. Serving
    // begins once the loop runs, so that a client that sees the name owned is answered at once.
    platform::DdeServer::startOnceTheLoopRuns(
        [&server, &window] {
            const platform::DdeServer::StartResult result = server.start();
            if (result != platform::DdeServer::StartResult::NameTaken)
                reader::showAsAsked(window, platform::askedShowCommand());
            return result;
        },
        [&window](platform::DdeServer::StartResult result) {
            if (result == platform::DdeServer::StartResult::NoBus) {
                window.showMessage(
                    QStringLiteral("Readings cannot reach this reader: there is no session bus."));
                return;
            }
            std::fputs("qvwin: cannot serve; readings cannot be received\n", stderr);
            window.showMessage(QStringLiteral(
                "Readings cannot reach this reader: it cannot serve on the session bus."));
        });
    return application.exec();
}
