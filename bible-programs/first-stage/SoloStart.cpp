// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "SoloStart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace firststage {

namespace {

std::string absoluteVariable(const char *name)
{
    const char *value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

bool makeFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

bool makeParent(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash != std::string::npos && slash > 0 && makeFolders(path.substr(0, slash));
}

// Whether `folder` is, or has just been made, a folder of this user's that no one else can
// enter or change: what a folder of ours in a shared place like /tmp must be before we trust
// a file in it. A symbolic link, another owner or a wider mode is refused, never repaired.
bool ownPrivateFolder(const std::string &folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

} // namespace

std::string stateFolder(std::string_view program)
{
    std::string state = absoluteVariable("XDG_STATE_HOME");
    if (state.empty()) {
        const std::string home = absoluteVariable("HOME");
        if (home.empty())
            return {};
        state = home + "/.local/state";
    }
    return state + "/pelarin/" + std::string(program);
}

bool appendRecord(const std::string &path, std::string_view record)
{
    if (path.empty() || !makeParent(path))
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const ssize_t written = ::write(fd, record.data(), record.size());
    ::close(fd);
    return written == static_cast<ssize_t>(record.size());
}

bool recordsWanted()
{
    const char *value = std::getenv("PELARIN_QVWIN_RECORD");
    return value && std::strcmp(value, "1") == 0;
}

LockResult takeLock(const std::string &path, int &fd)
{
    fd = -1;
    if (path.empty() || !makeParent(path))
        return LockResult::Unavailable;
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return LockResult::Unavailable;
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(file);
        return error == EWOULDBLOCK ? LockResult::HeldByAnother : LockResult::Unavailable;
    }
    fd = file;
    return LockResult::Taken;
}

std::vector<std::string> noBusLockPaths(std::string_view program)
{
    const std::string name = "pelarin-" + std::string(program) + "-nobus.lock";
    std::vector<std::string> paths;
    if (const std::string runtime = absoluteVariable("XDG_RUNTIME_DIR"); !runtime.empty())
        paths.push_back(runtime + "/" + name);
    if (const std::string state = stateFolder(program); !state.empty())
        paths.push_back(state + "/nobus.lock");
    std::string temporary = absoluteVariable("TMPDIR");
    if (temporary.empty())
        temporary = "/tmp";
    paths.push_back(temporary + "/pelarin-" + std::to_string(::getuid()) + "/" + name);
    return paths;
}

LockResult takeNoBusLock(std::string_view program, int &fd)
{
    fd = -1;
    const std::vector<std::string> paths = noBusLockPaths(program);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // The last place is in a folder that others can write to: only one of our own.
        if (i + 1 == paths.size() && !ownPrivateFolder(paths[i].substr(0, paths[i].rfind('/'))))
            break;
        const LockResult result = takeLock(paths[i], fd);
        if (result != LockResult::Unavailable)
            return result;
    }
    return LockResult::Unavailable;
}

} // namespace firststage
