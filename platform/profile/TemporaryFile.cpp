// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TemporaryFile.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace platform {
namespace {

// Creates uniquely named files beside a target and clears away old ones that were left there. The
// constants here define the name for both sides: createTemporaryFile builds it from them and
// isTemporaryName checks it against them, so a change to one side alone would leave stale files
// unrecognised by removeStaleTemporaryFiles.
constexpr unsigned TemporaryNumbers = 1000000; // [0, 999999]
constexpr std::size_t Digits = 6;
constexpr std::string_view Marker = ".pelarin-new-";

} // namespace

bool isTemporaryName(std::string_view fileName, std::string_view name)
{
    // The prefix test must come first: substr throws when its start lies beyond the end of the
    // name.
    if (!name.starts_with(fileName) || name.substr(fileName.size(), Marker.size()) != Marker)
        return false;
    const std::string_view digits = name.substr(fileName.size() + Marker.size());
    if (digits.size() != Digits)
        return false;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::variant<std::string, int> createTemporaryFile(const std::filesystem::path &target, int &fd)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string number = std::to_string(random() % TemporaryNumbers);
        // Pads to the six digits that isTemporaryName demands: 48213 becomes "048213". The
        // remainder has at most six digits, so the subtraction cannot wrap.
        number.insert(0, Digits - number.size(), '0');
        const std::string name = target.string() + std::string(Marker) + number;
        // O_EXCL makes the call fail if the name exists, even as a link, so no existing file is
        // opened or emptied.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return name;
        // Another number helps only against a name clash; other errors, such as a full disk, go
        // straight to the caller.
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

void removeStaleTemporaryFiles(const std::filesystem::path &target)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(target.parent_path().c_str()),
                                                      ::closedir);
    if (!folder)
        return;
    // The descriptor belongs to the DIR and is closed with it. Checking and removing through it
    // stay in this folder even if its path is renamed meanwhile.
    const int folderFd = ::dirfd(folder.get());
    const std::string fileName = target.filename().string();
    const std::time_t before = std::time(nullptr) - StaleTemporarySeconds;
    // Named first and removed after, as a folder read while it changes may skip entries.
    std::vector<std::string> stale;
    while (const dirent *entry = ::readdir(folder.get())) {
        if (!isTemporaryName(fileName, entry->d_name))
            continue;
        struct stat info {};
        // Without AT_SYMLINK_NOFOLLOW a link would be judged by the file it points to and could
        // pass as a regular file.
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1
            && info.st_mtime < before)
            stale.emplace_back(entry->d_name);
    }
    for (const std::string &name : stale)
        ::unlinkat(folderFd, name.c_str(), 0);
}

} // namespace platform
