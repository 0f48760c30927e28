// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/bridges/Bridge.h"
#include "bible-programs/bridges/References.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

namespace bridges {

// Hands readings to Xiphos over its remote interface on the session bus: a running Xiphos
// gets the reading in its verse list and its text pane at the first chapter; one that is not
// running is started once with the reading. Xiphos is only spoken to once it answers
// getCurrentReference with a reference: calls made earlier can crash it, or be undone by the
// reference it was started with.
class XiphosBridge {
public:
    struct Times {
        std::chrono::milliseconds answer{10000}; // how long a start may take to answer
        std::chrono::milliseconds poll{200};     // how often a starting Xiphos is asked
    };

    // `program`: Xiphos's path, empty when it is not installed.
    XiphosBridge(QDBusConnection bus, QString program, Fallback &reader, StartProgram start,
                 Times times);

    // Opens `reading` in Xiphos; never waits. A reading that comes while Xiphos is starting
    // replaces the one before it: the last one is shown once Xiphos answers.
    void open(const Reading &reading);

    // Whether Xiphos is running, or being waited for.
    bool isNeeded() const;

private:
    enum class State { Unknown, Asking, Waiting };

    void ask(std::chrono::milliseconds timeout);
    void answered(const QString &reference, const QString &error);
    void startXiphos();
    void deliver(const Reading &reading);
    void giveUp();

    QDBusConnection m_bus;
    QString m_program;
    Fallback &m_reader;
    StartProgram m_start;
    Times m_times;

    State m_state = State::Unknown;
    bool m_onBus = false;
    std::optional<Reading> m_latest;      // the reading to show
    std::optional<QString> m_startedWith; // the reading on the command line of our start
    QElapsedTimer m_waiting;
    QTimer m_poll;
    QDBusServiceWatcher m_watcher;
    QObject m_calls; // the calls under way; they end with the bridge
};

} // namespace bridges
