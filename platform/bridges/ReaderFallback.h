// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/bridges/Bridge.h"
#include "platform/exec/SystemLauncher.h"
#include "platform/qvwin/ReaderWindow.h"

#include <QApplication>

#include <memory>

namespace bridges {

// Pelarin's own reader in a bridge's process, made when it is first needed.
class ReaderFallback final : public Fallback {
public:
    void showReading(const QString &reading, const QString &note) override;
    bool isOpen() const override;

private:
    std::unique_ptr<qvwin::ReaderWindow> m_window;
};

// Runs a bridge program called `name`: leaves at once with status 0 when QVWIN is served
// already (another bridge, or the reader, takes the readings); otherwise serves, handing each
// reading to the bridge that `makeBridge(bus, reader)` makes (a pointer to an object with
// open(const Reading &) and isNeeded()), until it and the reader are no longer needed. With no
// session bus it says so and leaves with status 1, starting none.
template <typename MakeBridge>
int runBridge(int argc, char *argv[], const char *name, MakeBridge makeBridge)
{
    // Without a bus there is nothing to serve on; the bus library must not start one for the
    // display that would outlive us.
    platform::neverAutoLaunchSessionBus();
    QApplication application(argc, argv);
    // The reader's window may close while the program behind the bridge still takes readings.
    QApplication::setQuitOnLastWindowClosed(false);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (qvwinServed(bus))
        return 0;

    ReaderFallback reader;
    const auto bridge = makeBridge(bus, reader);
    BridgeService service(
        bus, [&](const Reading &reading) { bridge->open(reading); },
        [&] { return bridge->isNeeded() || reader.isOpen(); }, IdleTime);
    return serve(application, service, name);
}

// Whether an installed Bible module is named `module`, as the reader finds the modules.
bool bibleInstalled(const QString &module);

} // namespace bridges
