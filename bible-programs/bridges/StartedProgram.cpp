// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "StartedProgram.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace bridges {

QString describe(const ProgramEnd &end)
{
    switch (end.kind) {
    case ProgramEnd::Kind::Exited:
        return QStringLiteral("exited with status %1").arg(end.number);
    case ProgramEnd::Kind::Signalled:
        if (const char *name = sigdescr_np(end.number))
            return QStringLiteral("was ended by signal %1 (%2)")
                .arg(end.number)
                .arg(QString::fromUtf8(name));
        return QStringLiteral("was ended by signal %1").arg(end.number);
    case ProgramEnd::Kind::Unknown:
        break;
    }
    return QStringLiteral("ended");
}

ChildProgram::ChildProgram(pid_t pid, int pidfd, ProgramEnded ended)
    : m_pid(pid)
    , m_pidfd(pidfd)
    , m_ended(std::move(ended))
    , m_notifier(QSocketNotifier::Read)
{
    // A pidfd turns readable once its process has ended. Without one (an old kernel, or a
    // sandbox that refuses the call) the child is asked now and then instead.
    if (m_pidfd >= 0) {
        m_notifier.setSocket(m_pidfd);
        m_notifier.setEnabled(true);
    } else {
        m_poll.setInterval(200);
        m_poll.start();
    }
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { reap(); });
    QObject::connect(&m_poll, &QTimer::timeout, [this] { reap(); });
}

ChildProgram::~ChildProgram()
{
    // The notifier lets go of the descriptor before it is closed.
    m_notifier.setEnabled(false);
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

void ChildProgram::reap()
{
    int status = 0;
    // An unreaped child's pid is ours alone, so waiting on it cannot reach another process.
    const pid_t reaped = ::waitpid(m_pid, &status, WNOHANG);
    // Interrupted, or not ended after all: the pidfd stays readable and asks again.
    if (reaped == 0 || (reaped < 0 && errno == EINTR))
        return;
    m_notifier.setEnabled(false);
    m_poll.stop();
    if (m_pidfd >= 0)
        ::close(m_pidfd);
    m_pidfd = -1;
    ProgramEnd end; // reaped elsewhere (SIGCHLD ignored): only that it has gone is known
    if (reaped == m_pid && WIFSIGNALED(status))
        end = {ProgramEnd::Kind::Signalled, WTERMSIG(status)};
    else if (reaped == m_pid)
        end = {ProgramEnd::Kind::Exited, WEXITSTATUS(status)};
    m_ended(end);
}

std::unique_ptr<ChildProgram> startWatched(const QString &program, const QStringList &arguments,
                                           ProgramEnded ended)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> encoded{path};
    for (const QString &argument : arguments)
        encoded.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Its own session, as a detached start has, and the signals as a fresh program expects
    // them rather than as our event loop left them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, path.constData(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return nullptr;
    // Asked at once: until we reap it the pid names our child and nothing else.
    // By number: Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return std::make_unique<ChildProgram>(pid, pidfd, std::move(ended));
}

} // namespace bridges
