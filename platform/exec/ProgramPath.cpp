// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ProgramPath.h"

#include "platform/text/Ascii.h"

#include "platform/exec/ProgramLauncher.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Turns a program name with drives and either kind of slash into the path of an executable file.
// The name's beginning selects a root folder, the middle components are walked one folder at a
// time against what is really on disk, and the last component is tried under one or two spellings.
// Failures come back as WinExec error values rather than exceptions, which is why the file system
// queries take an error code.
bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Each separator ends a part, even an empty one: "\a\" gives "", "a" and "". There is thus at
// least one part, which resolveProgram relies on when it takes the last.
std::vector<std::string> components(std::string_view path)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char c : path) {
        if (isSeparator(c)) {
            parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(std::move(current));
    return parts;
}

enum class Kind { Folder, File };

bool hasKind(const fs::path &path, Kind kind)
{
    std::error_code error;
    // Follows symbolic links, as opening the entry would.
    const fs::file_status status = fs::status(path, error);
    if (error)
        return false;
    return kind == Kind::Folder ? fs::is_directory(status) : fs::is_regular_file(status);
}

// The entry of `folder` called `name`, as it stands or else ignoring ASCII case.
std::optional<fs::path> findEntry(const fs::path &folder, const std::string &name, Kind kind)
{
    if (hasKind(folder / name, kind))
        return folder / name;

    std::vector<std::string> matches;
    std::error_code error;
    // Reached only when the exact spelling is absent. The kind is checked here as well, so a
    // folder "Setup" cannot hide a file "SETUP". Directory order is unspecified, hence collecting
    // the matches and taking the smallest.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (equalIgnoringAsciiCase(entry, name) && hasKind(it->path(), kind))
            matches.push_back(entry);
    }
    if (matches.empty())
        return std::nullopt;
    return folder / *std::min_element(matches.begin(), matches.end());
}

std::vector<std::string> programNames(const std::string &last)
{
    constexpr std::string_view Exe = ".exe";
    if (last.find('.') == std::string::npos)
        return {last + std::string(Exe), last};
    // The strict comparison keeps a bare ".exe" from yielding an empty second name.
    if (last.size() > Exe.size()
        && equalIgnoringAsciiCase(std::string_view(last).substr(last.size() - Exe.size()), Exe))
        return {last, last.substr(0, last.size() - Exe.size())};
    return {last};
}

bool isDriveLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

DriveLayout installedDriveLayout()
{
    DriveLayout layout;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    layout.drivesRoot = (self.parent_path() / PELARIN_DRIVES_FROM_BINDIR).lexically_normal();
    // On failure this is empty, and relative names then end in WinExecPathNotFound.
    layout.workingDirectory = fs::current_path(error);
    return layout;
}

ResolvedProgram resolveProgram(std::string_view name, const DriveLayout &layout)
{
    if (name.empty())
        return {{}, WinExecFileNotFound};

    fs::path root;
    std::string_view rest = name;
    // A single leading slash is native; "//a" falls through to the network share case.
    if (name.front() == '/' && !(name.size() > 1 && isSeparator(name[1]))) {
        root = "/";
    } else if (name.size() >= 2 && isDriveLetter(name[0]) && name[1] == ':') {
        // Setting bit 0x20 lower-cases an ASCII letter: 'C' (0x43) becomes 'c' (0x63).
        const char letter = static_cast<char>(name[0] | 0x20);
        root = layout.drivesRoot / std::string(1, letter);
        rest = name.substr(2);
    } else if (isSeparator(name.front())) {
        // "\\server\share" names a network share, which no drive here reaches.
        if (name.size() > 1 && isSeparator(name[1]))
            return {{}, WinExecPathNotFound};
        root = layout.drivesRoot / std::string(1, layout.currentDrive);
    } else {
        root = layout.workingDirectory;
    }
    if (!hasKind(root, Kind::Folder))
        return {{}, WinExecPathNotFound};

    std::vector<std::string> parts = components(rest);
    const std::string last = parts.back();
    parts.pop_back();

    // The folders entered so far, root first. Going up pops the list instead of asking the file
    // system, so ".." after a symbolic link returns to the folder holding the link. For "a\..\b\x"
    // it holds root, then root and a, root again, then root and b.
    std::vector<fs::path> walked{root};
    for (const std::string &part : parts) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (walked.size() > 1)
                walked.pop_back();
            continue;
        }
        const std::optional<fs::path> folder = findEntry(walked.back(), part, Kind::Folder);
        if (!folder)
            return {{}, WinExecPathNotFound};
        walked.push_back(*folder);
    }

    if (last.empty() || last == "." || last == "..")
        return {{}, WinExecFileNotFound};

    // A file that cannot be executed does not end the search: with a non-executable "setup.exe"
    // beside an executable "setup", the latter is returned.
    bool foundButNotExecutable = false;
    for (const std::string &candidate : programNames(last)) {
        const std::optional<fs::path> file = findEntry(walked.back(), candidate, Kind::File);
        if (!file)
            continue;
        if (::access(file->c_str(), X_OK) == 0)
            return {*file, 0};
        foundButNotExecutable = true;
    }
    return {{}, foundButNotExecutable ? WinExecAccessDenied : WinExecFileNotFound};
}

} // namespace platform
