// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/served/ServedProgram.h"
#include "reading/Passage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

// What the bridges to other Bible programs share: the conversation that Pelarin opens with its
// Bible program, the reader that opens when a program cannot take the reading, and the start of
// that program (see docs/bible-programs.md).

namespace bridges {

// One reading as a bridge hands it on: the text Pelarin sent and the chapters it names.
struct Reading {
    QString text;                            // "Obadiah, Jonah"
    std::vector<reading::ChapterSpan> spans; // never empty
};

// The reading window a bridge shows in place of a program that cannot take the reading.
class Fallback {
public:
    virtual ~Fallback() = default;
    // Shows `reading` with the one line `note` that says why it opens here.
    virtual void showReading(const QString &reading, const QString &note) = 0;
    // Whether the window is open: the bridge stays while it is.
    virtual bool isOpen() const = 0;
};

// Starts `program` with `arguments`, without a shell and detached, so that it outlives the
// bridge. Returns false when it could not be started.
using StartProgram = std::function<bool(const QString &program, const QStringList &arguments)>;
bool startDetached(const QString &program, const QStringList &arguments);

// The program's path on the PATH, or an empty text when it is not installed.
QString installedProgram(const QString &name);

// How long a bridge that is no longer needed waits for another reading before it leaves.
constexpr std::chrono::milliseconds IdleTime = std::chrono::seconds(30);

// The server side of a bridge: the readings' server. Each execute is answered at once,
// and a GoTo reading that names a passage is handed to `onReading` from the event loop
// afterwards, so that Pelarin is never held up by the program behind the bridge. Anything else
// is refused. Once nothing has arrived for `idle` and `stillNeeded` says no, the application
// leaves.
class BridgeService {
public:
    using ReadingHandler = std::function<void(const Reading &)>;

    BridgeService(QDBusConnection bus, ReadingHandler onReading, std::function<bool()> stillNeeded,
                  std::chrono::milliseconds idle);

    // Offers the service (see platform::DdeServer::start); the idle time starts now.
    platform::DdeServer::StartResult start();

private:
    bool take(const QString &text);

    served::ReadingServer m_server;
    ReadingHandler m_onReading;
    std::function<bool()> m_stillNeeded;
    QTimer m_idle;
};

// Offers `service` once the event loop runs and runs the loop until the bridge leaves. Returns
// the exit status: 0, also when another instance came first; 1 when it cannot serve at all.
int serve(QCoreApplication &application, BridgeService &service, const char *name);

} // namespace bridges
