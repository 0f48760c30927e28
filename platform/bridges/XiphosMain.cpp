// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The bridge to Xiphos: serves service QVWIN, topic VERSES, and opens each reading in Xiphos,
// or in Pelarin's own reader when Xiphos cannot take it. Its first stage (qvwin in the folder
// c:\xiphos) becomes this program when nothing serves QVWIN yet.

#include "platform/bridges/Bridge.h"
#include "platform/bridges/ReaderFallback.h"
#include "platform/bridges/XiphosBridge.h"

#include <QApplication>

using namespace std::chrono_literals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The reader's window may close while Xiphos still takes readings.
    QApplication::setQuitOnLastWindowClosed(false);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bridges::qvwinServed(bus))
        return 0;

    bridges::ReaderFallback reader;
    bridges::XiphosBridge xiphos(bus, bridges::installedProgram(QStringLiteral("xiphos")), reader,
                                 bridges::startDetached, {});
    bridges::BridgeService service(
        bus, [&](const bridges::Reading &reading) { xiphos.open(reading); },
        [&] { return xiphos.isNeeded() || reader.isOpen(); }, bridges::IdleTime);
    return bridges::serve(application, service, "pelarin-xiphos-bridge");
}
