// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The bridge to BibleTime: serves service QVWIN, topic VERSES, and starts BibleTime with each
// reading, or opens it in Pelarin's own reader when BibleTime cannot take it. Its first stage
// (qvwin in the folder c:\bibletime) becomes this program when nothing serves QVWIN yet.

#include "platform/bridges/BibleTimeBridge.h"
#include "platform/bridges/Bridge.h"
#include "platform/bridges/ReaderFallback.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bridges::qvwinServed(bus))
        return 0;

    bridges::ReaderFallback reader;
    const auto running = [] { return bridges::processRunningOnDesktop("bibletime"); };
    const auto defaultBible = []() -> std::optional<QString> {
        const std::optional<QString> module = bridges::defaultBibleIn(bridges::bibleTimeSettingsPath());
        // BibleTime crashes on --open-default-bible with a default that is not installed, too.
        if (module && bridges::bibleInstalled(*module))
            return module;
        return std::nullopt;
    };
    bridges::BibleTimeBridge bibleTime(bridges::installedProgram(QStringLiteral("bibletime")),
                                       reader, bridges::startDetached, {running, defaultBible});
    bridges::BridgeService service(
        bus, [&](const bridges::Reading &reading) { bibleTime.open(reading); },
        [&] { return bibleTime.isNeeded() || reader.isOpen(); }, bridges::IdleTime);
    return bridges::serve(application, service, "pelarin-bibletime-bridge");
}
