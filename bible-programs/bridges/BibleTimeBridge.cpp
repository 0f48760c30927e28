// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "BibleTimeBridge.h"

#include "bible-programs/bridges/References.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <utility>

#include <unistd.h>

#include <sys/stat.h>

namespace bridges {

// Decides for each reading whether a new BibleTime gets it or the reader shows it, and holds the
// lookups in settings and /proc that can answer its probes. open() tests in a fixed order: no
// program, repeated press, running instance, recent failure; only after these does it start
// anything. ended() is the callback of that start and judges by the elapsed time whether the
// reading was taken. Both work on the same few members, so each must leave them consistent for the
// other.
BibleTimeBridge::BibleTimeBridge(QString program, Fallback &reader, StartWatchedProgram start,
                                 Probes probes, Times times)
    : m_program(std::move(program))
    , m_reader(reader)
    , m_start(std::move(start))
    , m_probes(std::move(probes))
    , m_times(times)
{
}

void BibleTimeBridge::open(const Reading &reading)
{
    if (m_program.isEmpty()) {
        m_reader.showReading(
            reading.text,
            QStringLiteral("BibleTime is not installed: install the package bibletime"));
        return;
    }
    // Two quick presses of one reading: the first start is on its way with it.
    if (m_startedWith == reading.text && !m_startedAt.hasExpired(m_times.repeat.count()))
        return;
    // Our own start counts as running until it is reaped, even once /proc shows it no more.
    if (m_running || m_probes.running()) {
        // Only an end of our own start is reported to ended(), so only then is the newest reading
        // kept for it.
        if (m_running)
            m_latest = reading.text;
        m_reader.showReading(
            reading.text,
            QStringLiteral("BibleTime is running and takes no reading from other programs"));
        return;
    }
    // With the default 60 s, a press 20 s after an early end repeats the stored reason; one after
    // 61 s tries a new start.
    if (m_broken && !m_brokenAt.hasExpired(m_times.retry.count())) {
        m_reader.showReading(reading.text, *m_broken);
        return;
    }
    m_broken.reset();
    QStringList arguments;
    // Without a default Bible the argument list stays empty. The dereference relies on the spans
    // never being empty.
    if (m_probes.defaultBible())
        arguments = {QStringLiteral("--open-default-bible"),
                     QString::fromStdString(*firstChapterReference(reading.spans))};
    std::unique_ptr<StartedProgram> started =
        m_start(m_program, arguments, [this](const ProgramEnd &end) { ended(end); });
    // Nothing has been recorded yet, so the next press simply tries again.
    if (!started) {
        m_reader.showReading(reading.text, QStringLiteral("BibleTime could not be started"));
        return;
    }
    // The start before has ended (m_running is false), so letting go of it leaves no zombie.
    m_started = std::move(started);
    m_running = true;
    m_startedWith = reading.text;
    m_latest = reading.text;
    m_startedAt.start();
}

bool BibleTimeBridge::isNeeded() const
{
    return m_running || m_probes.running();
}

void BibleTimeBridge::ended(const ProgramEnd &end)
{
    m_running = false;
    // Otherwise the same reading pressed again within the repeat time would be dropped silently,
    // though its program is gone.
    m_startedWith.reset();
    const std::optional<QString> latest = std::exchange(m_latest, std::nullopt);
    // With the default 10 s, an end after 12 s is an ordinary close and shows nothing; one after 3
    // s is a failure, even with exit status 0.
    if (m_startedAt.hasExpired(m_times.settle.count()) || !latest)
        return;
    m_broken =
        QStringLiteral("BibleTime ended before it could show the reading: it ") + describe(end);
    m_brokenAt.start();
    // The last reading that came while it started: an earlier one would hide it.
    m_reader.showReading(*latest, *m_broken);
}

std::optional<QString> defaultBibleIn(const QString &settingsPath)
{
    if (!QFile::exists(settingsPath))
        return std::nullopt;
    const QSettings settings(settingsPath, QSettings::IniFormat);
    const QString module =
        settings.value(QStringLiteral("settings/defaults/standardBible")).toString();
    // A missing key also gives an empty string, so both cases end here.
    if (module.isEmpty())
        return std::nullopt;
    return module;
}

QString bibleTimeSettingsPath()
{
    return QDir::homePath() + QStringLiteral("/.bibletime/bibletimerc");
}

bool onDesktop(const QByteArray &environment, const QByteArray &display, const QByteArray &wayland)
{
    QByteArray theirDisplay;
    QByteArray theirWayland;
    // Matching from the start of an entry keeps WAYLAND_DISPLAY= from passing as DISPLAY=. The
    // empty piece after a final NUL matches neither.
    for (const QByteArray &entry : environment.split('\0')) {
        if (entry.startsWith("DISPLAY="))
            theirDisplay = entry.sliced(8);
        else if (entry.startsWith("WAYLAND_DISPLAY="))
            theirWayland = entry.sliced(16);
    }
    // When we have both, DISPLAY alone decides: ":0" against ":0" matches whatever the Wayland
    // values are.
    if (!display.isEmpty())
        return theirDisplay == display;
    if (!wayland.isEmpty())
        return theirWayland == wayland;
    return theirDisplay.isEmpty() && theirWayland.isEmpty();
}

bool processRunningOnDesktop(const QByteArray &name)
{
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const uid_t us = getuid();
    const QStringList pids =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        // /proc also holds folders that are not processes, such as sys.
        bool numeric = false;
        pid.toUInt(&numeric);
        if (!numeric)
            continue;
        const QString folder = QStringLiteral("/proc/") + pid;
        struct stat owner {};
        // A process may end while we walk the list; a failed stat or open then just skips it.
        if (stat(QFile::encodeName(folder).constData(), &owner) != 0 || owner.st_uid != us)
            continue;
        QFile comm(folder + QStringLiteral("/comm"));
        // The kernel ends comm with a newline and cuts it to 15 characters, so a longer `name`
        // never matches.
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile environ(folder + QStringLiteral("/environ"));
        if (environ.open(QIODevice::ReadOnly) && onDesktop(environ.readAll(), display, wayland))
            return true;
    }
    return false;
}

} // namespace bridges
