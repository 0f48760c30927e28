// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "PrivateProfile.h"

#include "platform/profile/IniText.h"
#include "platform/profile/TemporaryFile.h"

#include <QFile>
#include <QLockFile>
#include <QString>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

namespace platform {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows before it reports a loop.
constexpr int MaxLinkHops = 40;

// The age after which a lock that names no running process is taken over; well within
// LockWaitMilliseconds, as QLockFile looks again after 0.1, 0.3, 0.7 and 1.5 s.
constexpr int StaleLockMilliseconds = 1000;

std::string systemReason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

void tellUser(const std::string &line)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

// A file larger than MaxFileSize is read four times at start and written three times at
// exit; the user hears of it once, by the name the program gave, whatever links lead to it.
void tellTooLarge(const std::string &fileName)
{
    static std::mutex mutex;
    static std::set<std::string> told;
    std::error_code error;
    const fs::path real = fs::canonical(fileName, error);
    const std::lock_guard lock(mutex);
    if (told.insert(error ? fileName : real.string()).second)
        tellUser(fileName
                 + " is larger than 1 MiB: its settings are not used, and it is not rewritten");
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now, for the error that a close can report; errno then tells it.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

struct Missing {};
struct TooLarge {};
struct Failure {
    std::string reason;
};
struct Contents {
    std::string text;
    mode_t mode = 0;
};
using FileText = std::variant<Contents, Missing, TooLarge, Failure>;

FileText readSettingsFile(const std::string &path)
{
    // Non-blocking, so that a FIFO in the file's place does not hang the open.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? FileText(Missing{}) : FileText(Failure{systemReason(errno)});
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return Failure{systemReason(errno)};
    // Only regular files: a device may never end.
    if (S_ISDIR(info.st_mode))
        return Failure{systemReason(EISDIR)};
    if (!S_ISREG(info.st_mode))
        return Failure{"not a regular file"};
    if (static_cast<std::uintmax_t>(info.st_size) > MaxFileSize)
        return TooLarge{};
    // Room for one byte more than the file had, so that the end is seen in one pass; a file
    // that has grown since gets room up to one byte past the limit, which then tells.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == text.size()) {
            if (size > MaxFileSize)
                break;
            text.resize(MaxFileSize + 1);
        }
        const ssize_t got = ::read(fd.get(), text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Failure{systemReason(errno)};
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    if (size > MaxFileSize)
        return TooLarge{};
    text.resize(size);
    return Contents{std::move(text), info.st_mode & 07777};
}

// The file that a write must replace, found as the kernel finds it when it opens the name:
// the folders are resolved to real ones, and a link met at the end is followed from the real
// folder that holds it; a relative target starting with ".." then leads up from there, not
// from the folder named in the path. Folders that do not exist yet are taken as named.
std::variant<fs::path, Failure> resolveLinks(const std::string &fileName)
{
    std::error_code error;
    fs::path path = fs::absolute(fileName, error);
    for (int hops = 0; !error && hops <= MaxLinkHops; ++hops) {
        const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
        if (error)
            break;
        const fs::path candidate = folder / path.filename();
        const fs::file_status status = fs::symlink_status(candidate, error);
        if (error == std::errc::no_such_file_or_directory)
            return candidate;
        if (error)
            break;
        if (!fs::is_symlink(status))
            return candidate;
        const fs::path target = fs::read_symlink(candidate, error);
        path = target.is_absolute() ? target : folder / target;
    }
    return Failure{error ? error.message() : systemReason(ELOOP)};
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// The rename that replaced the file is only durable once the folder is synced; without it a
// power cut soon after can bring back the old file. The write has succeeded by then, so a
// failure here is not reported.
void syncFolder(const fs::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Why no file can be made and written in `folder`, asked of the system with a file that has
// no name, so that nothing can be left behind: errno, or 0 when a file can be made after all or
// the file system cannot tell this way.
int folderRefusal(const fs::path &folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? 0 : errno;
    // About as much as a lock file holds.
    if (!writeAll(fd.get(), std::string(256, '\n')))
        return errno;
    return 0;
}

// Holds the lock beside a settings file, as other programs' settings classes do.
// Returns why the lock could not be had, nullopt once it is held.
std::optional<Failure> lockFile(QLockFile &lock, const fs::path &folder)
{
    // A writer killed between making the lock and filling it in leaves a lock that names no
    // process, which QLockFile takes for held until it is this old (30 s unless told), longer
    // than a write waits. A live holder keeps its lock all the same: QLockFile removes a lock
    // only when it can take the holder's flock.
    lock.setStaleLockTime(StaleLockMilliseconds);
    const std::string name = QFile::encodeName(lock.fileName()).toStdString();
    // The lock reads a lock file that is there to learn who holds it, and that read would
    // wait for ever on a FIFO.
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return Failure{"the lock " + name + " is not a regular file"};
    if (lock.tryLock(LockWaitMilliseconds))
        return std::nullopt;
    if (lock.error() == QLockFile::LockFailedError)
        return Failure{"another process holds the lock " + name};
    // QLockFile keeps errno to itself; a full disk or a read-only folder is then told in the
    // system's words all the same.
    if (const int refusal = folderRefusal(folder))
        return Failure{systemReason(refusal)};
    return Failure{"cannot create the lock " + name};
}

// The write's steps once the target is known: under the lock, read, change and replace.
WriteResult replaceEntries(std::string_view section, std::span<const ProfileEntry> entries,
                           const std::string &fileName, const fs::path &target)
{
    const fs::path folder = target.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return {WriteStatus::Failed, error.message()};

    QLockFile lock(QFile::decodeName(QByteArray::fromStdString(target.string() + ".lock")));
    if (const std::optional<Failure> failure = lockFile(lock, folder))
        return {WriteStatus::Failed, failure->reason};
    removeStaleTemporaryFiles(target);

    const FileText current = readSettingsFile(target);
    if (std::holds_alternative<TooLarge>(current)) {
        tellTooLarge(fileName);
        return {WriteStatus::TooLarge, {}};
    }
    // A file that is there but cannot be read must not be replaced by one holding only the
    // new entries.
    if (const auto *failure = std::get_if<Failure>(&current))
        return {WriteStatus::Failed, failure->reason};
    const auto *contents = std::get_if<Contents>(&current);
    // A file that we may not write to is not replaced behind its back.
    if (contents && ::access(target.c_str(), W_OK) != 0)
        return {WriteStatus::Failed, systemReason(errno)};
    std::string text = contents ? contents->text : std::string();
    for (const ProfileEntry &entry : entries)
        text = writeValue(text, section, entry.key, entry.value);

    int rawFd = -1;
    const auto temporary = createTemporaryFile(target, rawFd);
    if (const int *failure = std::get_if<int>(&temporary))
        return {WriteStatus::Failed, systemReason(*failure)};
    FileDescriptor fd(rawFd);
    const std::string &temporaryName = std::get<std::string>(temporary);
    // Removed on every way out but the rename, while the lock is still held.
    struct RemoveUnlessRenamed {
        const std::string &name;
        bool renamed = false;
        ~RemoveUnlessRenamed()
        {
            if (!renamed)
                ::unlink(name.c_str());
        }
    } cleanup{temporaryName};

    // A copy keeps the file's permissions.
    if (contents && ::fchmod(fd.get(), contents->mode) != 0)
        return {WriteStatus::Failed, systemReason(errno)};
    if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.close())
        return {WriteStatus::Failed, systemReason(errno)};
    if (::rename(temporaryName.c_str(), target.c_str()) != 0)
        return {WriteStatus::Failed, systemReason(errno)};
    cleanup.renamed = true;
    syncFolder(folder);
    return {WriteStatus::Written, {}};
}

} // namespace

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string &fileName)
{
    const FileText file = readSettingsFile(fileName);
    if (const auto *contents = std::get_if<Contents>(&file)) {
        if (const std::optional<std::string> value = readValue(contents->text, section, key))
            return std::string(cutText(*value, MaxValueLength));
    } else if (std::holds_alternative<TooLarge>(file)) {
        tellTooLarge(fileName);
    }
    return std::string(cutText(defaultValue, MaxValueLength));
}

WriteResult writePrivateProfileStrings(std::string_view section,
                                       std::span<const ProfileEntry> entries,
                                       const std::string &fileName)
{
    if (entries.empty())
        return {WriteStatus::Written, {}};
    WriteResult result;
    const bool storable = std::all_of(entries.begin(), entries.end(), [&](const auto &entry) {
        return isWritableEntry(section, entry.key, entry.value);
    });
    if (!storable) {
        result.reason = "the entry cannot be stored in a settings file";
    } else {
        const auto target = resolveLinks(fileName);
        if (const auto *failure = std::get_if<Failure>(&target))
            result.reason = failure->reason;
        else
            result = replaceEntries(section, entries, fileName, std::get<fs::path>(target));
    }
    if (result.status == WriteStatus::Failed)
        tellUser("Unable to write to " + fileName + ": " + result.reason);
    return result;
}

} // namespace platform
