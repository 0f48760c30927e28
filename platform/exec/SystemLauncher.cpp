// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "SystemLauncher.h"

#include "platform/exec/CommandLine.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

unsigned errorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return WinExecFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return WinExecPathNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return WinExecAccessDenied;
    case ENOMEM:
    case E2BIG:
        return WinExecOutOfMemory;
    case ENOEXEC:
    case ELIBBAD:
    case EISDIR:
        return WinExecBadFormat;
    case EAGAIN:
    case EMFILE:
    case ENFILE:
        return WinExecOutOfResources;
    default:
        return WinExecGeneralFailure;
    }
}

// What travels from the two forked processes to us: the started program's process id, or
// the error with which starting it failed.
struct StartReport {
    std::int32_t kind;  // 'P' pid, 'E' errno
    std::int32_t value;
};

struct Started {
    pid_t pid = -1;
    unsigned error = 0;
};

// Starts the program as a grandchild: the child in between starts a session of its own,
// forks the program, reports its pid and exits at once, so the program is never our child and
// never left as a zombie. Between fork and exec only async-signal-safe calls are made;
// everything they need is built beforehand.
Started startDetached(const std::vector<std::string> &argv, const std::vector<std::string> &env)
{
    std::vector<char *> argvPointers;
    for (const std::string &argument : argv)
        argvPointers.push_back(const_cast<char *>(argument.c_str()));
    argvPointers.push_back(nullptr);
    std::vector<char *> envPointers;
    for (const std::string &entry : env)
        envPointers.push_back(const_cast<char *>(entry.c_str()));
    envPointers.push_back(nullptr);

    int reports[2];
    if (::pipe2(reports, O_CLOEXEC) != 0)
        return {-1, errorFromErrno(errno)};

    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(reports[0]);
        ::close(reports[1]);
        return {-1, errorFromErrno(error)};
    }
    if (middle == 0) {
        ::setsid();
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const pid_t program = ::fork();
        if (program == 0) {
            ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
            const StartReport failed{'E', errno};
            (void)!::write(reports[1], &failed, sizeof failed);
            ::_exit(127);
        }
        const StartReport report =
            program < 0 ? StartReport{'E', errno} : StartReport{'P', program};
        (void)!::write(reports[1], &report, sizeof report);
        ::_exit(0);
    }

    ::close(reports[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe reaches its end when the program has been exec'd (close-on-exec) or has failed.
    Started started{-1, WinExecGeneralFailure};
    bool execFailed = false;
    StartReport report{};
    ssize_t got = 0;
    while ((got = ::read(reports[0], &report, sizeof report)) != 0) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (got != sizeof report)
            break;
        // The two reports come from two processes in no fixed order: a failed exec wins
        // whenever it arrives.
        if (report.kind == 'E') {
            started = {-1, errorFromErrno(report.value)};
            execFailed = true;
        } else if (!execFailed) {
            started = {report.value, 0};
        }
    }
    ::close(reports[0]);
    return started;
}

std::vector<std::string> childEnvironment(int showCommand)
{
    const std::string prefix = std::string(ShowCommandVariable) + "=";
    std::vector<std::string> env;
    for (char **entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
            env.emplace_back(*entry);
    }
    env.push_back(prefix + std::to_string(showCommand));
    return env;
}

// The parent of a process, from /proc; 0 when it is gone.
pid_t parentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    // "pid (comm) state ppid ...": comm may hold blanks and parentheses; read after the last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2)
        return 0;
    return parent;
}

bool isSelfOrDescendant(pid_t candidate, pid_t ancestor)
{
    for (int depth = 0; depth < 64 && candidate > 1; ++depth) {
        if (candidate == ancestor)
            return true;
        candidate = parentOf(candidate);
    }
    return false;
}

const QString BusDaemon = QStringLiteral("org.freedesktop.DBus");
const QString BusDaemonPath = QStringLiteral("/org/freedesktop/DBus");

} // namespace

// Watches the session bus for a well-known name taken by the started program.
class NameClaimWatch : public QObject {
    Q_OBJECT

public:
    explicit NameClaimWatch(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
    }

    // Subscribes to NameOwnerChanged. The bus handles a connection's messages in order, so
    // once a call sent afterwards has been answered, no later claim can be missed.
    bool arm()
    {
        // Qt offers bus signals to slots named by their signature only.
        m_armed = m_bus.connect(BusDaemon, BusDaemonPath, BusDaemon,
                                QStringLiteral("NameOwnerChanged"), this,
                                SLOT(nameOwnerChanged(QString,QString,QString)));
        if (!m_armed)
            return false;
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            BusDaemon, BusDaemonPath, QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping"));
        return m_bus.call(ping, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
    }

    ~NameClaimWatch() override
    {
        if (m_armed)
            m_bus.disconnect(BusDaemon, BusDaemonPath, BusDaemon,
                             QStringLiteral("NameOwnerChanged"), this,
                             SLOT(nameOwnerChanged(QString,QString,QString)));
    }

    void setProgram(pid_t pid) { m_program = pid; }

Q_SIGNALS:
    void claimed();

private Q_SLOTS:
    void nameOwnerChanged(const QString &name, const QString &, const QString &newOwner)
    {
        // Unique names (":1.42") come with every connection, before any service is offered.
        if (m_program <= 0 || newOwner.isEmpty() || name.startsWith(QLatin1Char(':')))
            return;
        QDBusMessage query = QDBusMessage::createMethodCall(
            BusDaemon, BusDaemonPath, BusDaemon, QStringLiteral("GetConnectionUnixProcessID"));
        query << newOwner;
        const QDBusMessage reply = m_bus.call(query, QDBus::Block, 1000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        const auto owner = static_cast<pid_t>(reply.arguments().constFirst().toUInt());
        if (isSelfOrDescendant(owner, m_program))
            Q_EMIT claimed();
    }

private:
    QDBusConnection m_bus;
    bool m_armed = false;
    pid_t m_program = 0;
};

SystemLauncher::SystemLauncher(DriveLayout layout, std::chrono::milliseconds readyTimeout)
    : m_layout(std::move(layout))
    , m_readyTimeout(readyTimeout)
{
}

unsigned SystemLauncher::winExec(std::string_view commandLine, int showCommand)
{
    const std::vector<ProgramCandidate> candidates = programCandidates(commandLine);
    if (candidates.empty())
        return WinExecFileNotFound;

    ResolvedProgram program;
    const ProgramCandidate *chosen = nullptr;
    for (const ProgramCandidate &candidate : candidates) {
        program = resolveProgram(candidate.program, m_layout);
        if (program.error == 0) {
            chosen = &candidate;
            break;
        }
    }
    if (!chosen)
        return program.error;

    std::vector<std::string> argv{program.path.string()};
    for (std::string &argument : splitArguments(chosen->arguments))
        argv.push_back(std::move(argument));
    const std::vector<std::string> env = childEnvironment(showCommand);

    if (!QCoreApplication::instance()) {
        const Started started = startDetached(argv, env);
        return started.error ? started.error : WinExecStarted;
    }

    // The wait runs in a thread of its own with its own event loop, so that nothing of the
    // caller's (another press, a repaint) runs while it is waiting.
    unsigned result = WinExecGeneralFailure;
    QThread *waiter = QThread::create([&] {
        // A connection of the wait's own: the application's shared one delivers no signals
        // until the application's event loop has started, and the wait may come before that.
        static std::atomic<int> waits{0};
        const QString connectionName =
            QStringLiteral("pelarin-launcher-wait-%1").arg(waits.fetch_add(1));
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        const auto disconnect =
            qScopeGuard([&] { QDBusConnection::disconnectFromBus(connectionName); });
        std::optional<NameClaimWatch> watch;
        bool armed = false;
        if (bus.isConnected()) {
            watch.emplace(bus);
            armed = watch->arm();
        }
        const Clock::time_point begin = Clock::now();
        const Started started = startDetached(argv, env);
        if (started.error) {
            result = started.error;
            return;
        }
        result = WinExecStarted;
        if (!armed)
            return;

        // A pidfd turns readable when the process ends, even as a zombie of a parent that
        // does not reap. Failing with ESRCH means it has ended and been reaped already.
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, started.pid, 0));
        if (pidfd < 0)
            return;
        QEventLoop loop;
        QSocketNotifier exited(pidfd, QSocketNotifier::Read);
        QObject::connect(&exited, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        QObject::connect(&*watch, &NameClaimWatch::claimed, &loop, &QEventLoop::quit);
        QTimer deadline;
        deadline.setSingleShot(true);
        // A coarse timer may fire up to 5 % early.
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
        deadline.start(std::max(std::chrono::milliseconds(0), m_readyTimeout - spent));
        watch->setProgram(started.pid);
        loop.exec();
        exited.setEnabled(false);
        ::close(pidfd);
    });
    waiter->start();
    waiter->wait();
    delete waiter;
    return result;
}

} // namespace platform

#include "SystemLauncher.moc"
