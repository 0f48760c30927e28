// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "SystemLauncher.h"

#include "platform/exec/CommandLine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char SessionBusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// Set by neverAutoLaunchSessionBus when the variable was not set, and by cutOffSessionBus: a
// transport that the bus library does not know, so that a connect fails at once.
constexpr char NoSessionBus[] = "disabled:";
bool sessionBusVariableIsOurs = false;
// What the variable held before it was ours; empty when it was unset or empty.
std::string sessionBusVariableWas;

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

struct Spawned {
    pid_t pid = -1;
    unsigned error = 0;
};

// Starts the program as a child in a session of its own, without copying our memory (the
// C library's spawn shares it until the exec) and with the exec's own error when it fails:
// only the standard streams stay open, every signal has its default action and none is
// blocked, so that nothing of ours (a signal handler, a blocked signal) reaches the program.
Spawned spawnProgram(const std::vector<std::string> &argv, const std::vector<std::string> &env)
{
    std::vector<char *> argvPointers;
    for (const std::string &argument : argv)
        argvPointers.push_back(const_cast<char *>(argument.c_str()));
    argvPointers.push_back(nullptr);
    std::vector<char *> envPointers;
    for (const std::string &entry : env)
        envPointers.push_back(const_cast<char *>(entry.c_str()));
    envPointers.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (const int error = ::posix_spawnattr_init(&attributes))
        return {-1, errorFromErrno(error)};
    posix_spawn_file_actions_t actions;
    if (const int error = ::posix_spawn_file_actions_init(&actions)) {
        ::posix_spawnattr_destroy(&attributes);
        return {-1, errorFromErrno(error)};
    }
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    int error = ::posix_spawnattr_setsigdefault(&attributes, &all);
    if (!error)
        error = ::posix_spawnattr_setsigmask(&attributes, &none);
    if (!error)
        error = ::posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (!error)
        error = ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = -1;
    if (!error)
        error = ::posix_spawn(&pid, argvPointers[0], &actions, &attributes, argvPointers.data(),
                              envPointers.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (error)
        return {-1, errorFromErrno(error)};
    return {pid, 0};
}

// The name of an environment entry "NAME=value", with its "=".
std::string_view entryName(std::string_view entry)
{
    const std::size_t equals = entry.find('=');
    return equals == std::string_view::npos ? entry : entry.substr(0, equals + 1);
}

// Ours: the show command, the session bus as it was, and `more` (the window system's
// variables), each in place of the one we have.
std::vector<std::string> childEnvironment(int showCommand, const std::vector<std::string> &more)
{
    const std::string show = std::string(ShowCommandVariable) + "=";
    const std::string bus = std::string(SessionBusVariable) + "=";
    std::vector<std::string> env;
    for (char **entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, show.c_str(), show.size()) == 0)
            continue;
        if (sessionBusVariableIsOurs && std::strncmp(*entry, bus.c_str(), bus.size()) == 0)
            continue;
        const std::string_view name = entryName(*entry);
        if (std::any_of(more.begin(), more.end(),
                        [name](const std::string &ours) { return entryName(ours) == name; }))
            continue;
        env.emplace_back(*entry);
    }
    if (sessionBusVariableIsOurs && !sessionBusVariableWas.empty())
        env.push_back(bus + sessionBusVariableWas);
    env.push_back(show + std::to_string(showCommand));
    env.insert(env.end(), more.begin(), more.end());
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

// One started program: waits until it may be talked to, then tells whoever started it, and
// reaps it when it exits.
class StartedProgram final : public QObject {
    Q_OBJECT

public:
    StartedProgram(pid_t pid, QObject *context, ProgramLauncher::Done done, QObject *parent)
        : QObject(parent)
        , m_pid(pid)
        , m_context(context)
        , m_done(std::move(done))
    {
    }

    ~StartedProgram() override
    {
        if (m_pidfd >= 0)
            ::close(m_pidfd);
    }

    pid_t pid() const { return m_pid; }
    bool waiting() const { return static_cast<bool>(m_done); }

    // Watches for the program's end. Fails when the system cannot tell us.
    bool watchExit()
    {
        // A pidfd turns readable when the process ends.
        m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
        if (m_pidfd < 0)
            return false;
        auto *exited = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, this);
        QObject::connect(exited, &QSocketNotifier::activated, this, [this, exited] {
            exited->setEnabled(false);
            int status = 0;
            while (::waitpid(m_pid, &status, WNOHANG) < 0 && errno == EINTR) {}
            deleteLater();
            ready();
        });
        return true;
    }

    void startDeadline(std::chrono::milliseconds left)
    {
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        // A coarse timer may fire up to 5 % early.
        m_deadline->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_deadline, &QTimer::timeout, this, &StartedProgram::ready);
        m_deadline->start(std::max(std::chrono::milliseconds(0), left));
    }

    // Tells the starter, once.
    void ready()
    {
        if (!m_done)
            return;
        if (m_deadline)
            m_deadline->stop();
        const ProgramLauncher::Done done = std::move(m_done);
        m_done = nullptr;
        if (m_context)
            done(WinExecStarted);
    }

private:
    pid_t m_pid;
    int m_pidfd = -1;
    QPointer<QObject> m_context;
    ProgramLauncher::Done m_done;
    QTimer *m_deadline = nullptr;
};

} // namespace

// The started programs until they exit, and what the probe, if any, tells of the names they
// claim.
class LaunchWatch final : public QObject {
public:
    explicit LaunchWatch(ReadinessProbe *probe)
    {
        if (!probe)
            return;
        QObject::connect(probe, &ReadinessProbe::nameClaimed, this,
                         [this, probe](const QString &, const QString &owner) {
                             if (anyWaiting())
                                 probe->askProcess(owner, this, [this](qint64 pid) {
                                     claimedBy(static_cast<pid_t>(pid));
                                 });
                         });
    }

private:
    bool anyWaiting() const
    {
        const QList<StartedProgram *> started = findChildren<StartedProgram *>();
        return std::any_of(started.begin(), started.end(),
                           [](const StartedProgram *program) { return program->waiting(); });
    }

    void claimedBy(pid_t owner)
    {
        for (StartedProgram *program : findChildren<StartedProgram *>()) {
            if (program->waiting() && isSelfOrDescendant(owner, program->pid()))
                program->ready();
        }
    }
};

SystemLauncher::SystemLauncher(DriveLayout layout, ReadinessProbe *readiness,
                               std::chrono::milliseconds readyTimeout, QString readyService)
    : m_layout(std::move(layout))
    , m_readiness(readiness)
    , m_readyTimeout(readyTimeout)
    , m_readyService(std::move(readyService))
{
}

// Programs that still run are left to themselves.
SystemLauncher::~SystemLauncher() = default;

void SystemLauncher::winExec(std::string_view commandLine, int showCommand, QObject *context,
                             Done done)
{
    const std::vector<ProgramCandidate> candidates = programCandidates(commandLine);
    if (candidates.empty()) {
        done(WinExecFileNotFound);
        return;
    }

    ResolvedProgram program;
    const ProgramCandidate *chosen = nullptr;
    for (const ProgramCandidate &candidate : candidates) {
        program = resolveProgram(candidate.program, m_layout);
        if (program.error == 0) {
            chosen = &candidate;
            break;
        }
    }
    if (!chosen) {
        done(program.error);
        return;
    }

    std::vector<std::string> argv{program.path.string()};
    for (std::string &argument : splitArguments(chosen->arguments))
        argv.push_back(std::move(argument));
    const std::vector<std::string> env = childEnvironment(
        showCommand, m_windowSystem ? m_windowSystem() : std::vector<std::string>{});

    // Asked before the start, so that the answer is about the programs that ran before it; it
    // comes from the event loop, once the start below is known.
    if (!m_watch && QCoreApplication::instance()) {
        // A probe that cannot see claims is as good as none.
        if (m_readiness && !m_readiness->arm())
            m_readiness = nullptr;
        m_watch = std::make_unique<LaunchWatch>(m_readiness);
    }
    auto waitingForOwner = std::make_shared<QPointer<StartedProgram>>();
    if (m_watch && m_readiness && !m_readyService.isEmpty())
        m_readiness->askOwner(m_readyService, m_watch.get(), [waitingForOwner](bool owned) {
            if (owned && *waitingForOwner)
                (*waitingForOwner)->ready();
        });
    const Clock::time_point begin = Clock::now();
    const Spawned spawned = spawnProgram(argv, env);
    if (spawned.error) {
        done(spawned.error);
        return;
    }
    if (!m_watch) {
        done(WinExecStarted);
        return;
    }

    auto *started = new StartedProgram(spawned.pid, context, std::move(done), m_watch.get());
    const bool reaped = started->watchExit();
    // Without a way to see it end, it is left unreaped until we exit, and not waited for.
    if (!reaped)
        started->deleteLater();
    if (!reaped || !m_readiness) {
        started->ready();
        return;
    }
    *waitingForOwner = started;
    started->startDeadline(
        m_readyTimeout
        - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin));
}

void neverAutoLaunchSessionBus()
{
    const char *address = std::getenv(SessionBusVariable);
    if (!address || !*address)
        cutOffSessionBus();
}

void cutOffSessionBus()
{
    if (sessionBusVariableIsOurs)
        return;
    if (const char *address = std::getenv(SessionBusVariable))
        sessionBusVariableWas = address;
    ::setenv(SessionBusVariable, NoSessionBus, 1);
    sessionBusVariableIsOurs = true;
}

} // namespace platform

#include "SystemLauncher.moc"
