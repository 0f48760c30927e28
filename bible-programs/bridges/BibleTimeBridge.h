// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/bridges/Bridge.h"
#include "bible-programs/bridges/StartedProgram.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace bridges {

// BibleTime takes a reading only on its command line, when it starts, and only when the user
// has chosen a default Bible (without one, --open-default-bible crashes it). It has no bus
// interface and no single instance: while it runs, a reading opens in the reader instead.
// Nothing tells when it has shown the reading, so a start that is still running after `settle`
// has taken it; one that ends before, with any status, has not: its reading opens in the
// reader with the reason, and so does every reading for `retry` after that, so that a broken
// BibleTime is not started again on each press. One start at a time.
class BibleTimeBridge {
public:
    struct Probes {
        // Whether BibleTime runs on this desktop.
        std::function<bool()> running;
        // The user's default Bible when it is set and installed.
        std::function<std::optional<QString>()> defaultBible;
    };

    struct Times {
        // A press repeated within this of the start it caused is taken as that start's own.
        std::chrono::milliseconds repeat{10000};
        // A start still running after this has taken its reading.
        std::chrono::milliseconds settle{10000};
        // After a start ended early, readings go to the reader at once for this long.
        std::chrono::milliseconds retry{60000};
    };

    // `program`: BibleTime's path, empty when it is not installed.
    BibleTimeBridge(QString program, Fallback &reader, StartWatchedProgram start, Probes probes,
                    Times times);

    // Opens `reading`: starts BibleTime with it, or shows it in the reader; never waits.
    void open(const Reading &reading);

    // Whether BibleTime runs on this desktop, or our start of it has not been reaped yet.
    bool isNeeded() const;

private:
    void ended(const ProgramEnd &end);

    QString m_program;
    Fallback &m_reader;
    StartWatchedProgram m_start;
    Probes m_probes;
    Times m_times;
    std::unique_ptr<StartedProgram> m_started; // our last start, kept until it has ended
    bool m_running = false;                    // whether m_started has not ended yet
    std::optional<QString> m_startedWith;      // the reading it was started with
    std::optional<QString> m_latest;           // the last reading while it runs
    QElapsedTimer m_startedAt;
    std::optional<QString> m_broken; // why the last start ended early
    QElapsedTimer m_brokenAt;
};

// The default Bible in the BibleTime settings file at `settingsPath` (key
// defaults\standardBible of section [settings]), or nothing when it is not set or empty.
std::optional<QString> defaultBibleIn(const QString &settingsPath);

// BibleTime's settings file: ~/.bibletime/bibletimerc.
QString bibleTimeSettingsPath();

// Whether a process environment (NUL-separated NAME=value entries, as /proc/<pid>/environ holds
// them) is on the X display `display`, or, without one, on the Wayland display `wayland`. A
// process on neither counts when we have neither either.
bool onDesktop(const QByteArray &environment, const QByteArray &display, const QByteArray &wayland);

// Whether a process of ours whose name is `name` runs on our desktop, from /proc.
bool processRunningOnDesktop(const QByteArray &name);

} // namespace bridges
