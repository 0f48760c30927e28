// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include <sys/types.h>

namespace bridges {

// How a program ended: its exit status, or the signal that ended it; or, when another hand
// reaped it first, only that it has gone.
struct ProgramEnd {
    enum class Kind { Exited, Signalled, Unknown };
    Kind kind = Kind::Unknown;
    int number = 0; // the exit status [0, 255], or the signal
};

// "exited with status 3", "was ended by signal 11 (Segmentation fault)", "ended".
QString describe(const ProgramEnd &end);

// A program that a bridge started and watches until it ends.
class StartedProgram {
public:
    virtual ~StartedProgram() = default;
};

// Called once, from the event loop, when the program has ended; it must not destroy the
// StartedProgram that calls it.
using ProgramEnded = std::function<void(const ProgramEnd &)>;

// Starts `program` with `arguments` and watches it, or returns nothing when it could not be
// started (then `ended` is never called). The program runs on whatever becomes of the watch.
using StartWatchedProgram = std::function<std::unique_ptr<StartedProgram>(
    const QString &program, const QStringList &arguments, ProgramEnded ended)>;

// A child of ours in a session of its own, started without a shell, watched through a pidfd
// and reaped as soon as it ends, so that it never lingers as a zombie. When we leave first it
// passes to init, which reaps it: the program outlives the bridge as a detached one does.
// Destroying the watch while we stay lets go of the child unreaped; keep it until it has ended.
class ChildProgram final : public StartedProgram {
public:
    ChildProgram(pid_t pid, int pidfd, ProgramEnded ended);
    ~ChildProgram() override;
    ChildProgram(const ChildProgram &) = delete;
    ChildProgram &operator=(const ChildProgram &) = delete;

    pid_t pid() const { return m_pid; }

private:
    void reap();

    pid_t m_pid;
    int m_pidfd;
    ProgramEnded m_ended;
    QSocketNotifier m_notifier;
    QTimer m_poll; // in place of the pidfd when there is none
};

// Starts `program` as a ChildProgram; nothing when it cannot be run (no such file, not
// executable). Where the system gives no pidfd, the child is asked whether it has ended five
// times a second instead.
std::unique_ptr<ChildProgram> startWatched(const QString &program, const QStringList &arguments,
                                           ProgramEnded ended);

} // namespace bridges
