// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/bridges/Bridge.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace bridges {

// BibleTime takes a reading only on its command line, when it starts, and only when the user
// has chosen a default Bible (without one, --open-default-bible crashes it). It has no bus
// interface and no single instance: while it runs, a reading opens in the reader instead.
class BibleTimeBridge {
public:
    struct Probes {
        // Whether BibleTime runs on this desktop.
        std::function<bool()> running;
        // The user's default Bible when it is set and installed.
        std::function<std::optional<QString>()> defaultBible;
    };

    // `program`: BibleTime's path, empty when it is not installed. A press repeated within
    // `repeat` of the start it caused is taken as that start's own reading.
    BibleTimeBridge(QString program, Fallback &reader, StartProgram start, Probes probes,
                    std::chrono::milliseconds repeat = std::chrono::seconds(10));

    // Opens `reading`: starts BibleTime with it, or shows it in the reader; never waits.
    void open(const Reading &reading);

    // Whether BibleTime runs on this desktop.
    bool isNeeded() const;

private:
    QString m_program;
    Fallback &m_reader;
    StartProgram m_start;
    Probes m_probes;
    std::chrono::milliseconds m_repeat;
    std::optional<QString> m_startedWith;
    QElapsedTimer m_started;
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
