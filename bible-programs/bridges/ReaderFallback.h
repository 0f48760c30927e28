// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/bridges/Bridge.h"
#include "bible-programs/reader/ReaderWindow.h"
#include "bible-programs/served/SessionBus.h"

#include <QApplication>

#include <memory>

namespace bridges {

// Pelarin's own reader in a bridge's process, made when it is first needed.
class ReaderFallback final : public Fallback {
public:
    void showReading(const QString &reading, const QString &note) override;
    bool isOpen() const override;

private:
    std::unique_ptr<reader::ReaderWindow> m_window;
};

// What a bridge program is called: `name` on standard error, `program` (the Bible program it
// hands readings to) in its windows, `firstStage` as the first stage in front of it names its
// lock without a bus.
struct BridgeNames {
    const char *name;
    const char *program;
    const char *firstStage;
};

// Without a session bus no reading can reach a bridge: shows Pelarin's reader with one line
// that says so, as the show command asks, until it is closed.
int showThatNoReadingCanCome(const BridgeNames &names);

// Runs a bridge program: leaves at once with status 0 when QVWIN is served already (another
// bridge, or the reader, takes the readings); otherwise serves, handing each reading to the
// bridge that `makeBridge(bus, reader)` makes (a pointer to an object with
// open(const Reading &) and isNeeded()), until it and the reader are no longer needed. With no
// session bus it shows so (showThatNoReadingCanCome), starting no program. When it cannot
// serve, it says so and leaves with status 1.
template <typename MakeBridge>
int runBridge(int argc, char *argv[], const BridgeNames &names, MakeBridge makeBridge)
{
    // The bus library must neither start a bus for the display that would outlive us nor wait
    // for ever for one that does not answer.
    served::settleSessionBus(names.name);
    QApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    served::SingleInstance instance(names.firstStage);
    switch (instance.arrive(bus)) {
    case served::Arrival::AnotherServes:
        return 0;
    case served::Arrival::WithoutBus:
        return showThatNoReadingCanCome(names);
    case served::Arrival::OnTheBus:
        break;
    }
    // The reader's window may close while the program behind the bridge still takes readings.
    QApplication::setQuitOnLastWindowClosed(false);

    ReaderFallback reader;
    const auto bridge = makeBridge(bus, reader);
    BridgeService service(
        bus, [&](const Reading &reading) { bridge->open(reading); },
        [&] { return bridge->isNeeded() || reader.isOpen(); }, IdleTime);
    return serve(application, service, names.name);
}

// Whether an installed Bible module is named `module`, as the reader finds the modules.
bool bibleInstalled(const QString &module);

} // namespace bridges
