// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <filesystem>
#include <string_view>

// Finding the Linux program that a program name in the old platform's notation means.

namespace platform {

// Where the old platform's drives are. Drive X: is the folder drivesRoot/x (lower-case
// letter); a name without a drive is on currentDrive, and a relative one is taken from
// workingDirectory.
struct DriveLayout {
    std::filesystem::path drivesRoot;
    char currentDrive = 'c';
    std::filesystem::path workingDirectory;
};

// The drives of this installation: <folder of the running program>/<the path that the build
// puts between the program folder and the drives>, i.e. <prefix>/libexec/pelarin/drives both
// in the build tree and after installation. The current drive is C: and the working directory is
// the process's.
DriveLayout installedDriveLayout();

struct ResolvedProgram {
    std::filesystem::path path; // the executable, when error is 0
    // 0, or WinExecFileNotFound, WinExecPathNotFound, WinExecAccessDenied
    unsigned error = 0;
};

// Resolves `name`:
// - "X:\a\b" is rooted in drive X; "X:a" is taken from drive X's root as well (drives have no
//   current folder of their own); "\a" is rooted in the current drive; "a\b" is taken from the
//   working directory; "/a/b" is a native path from the file system's root.
// - Backslashes and slashes separate components; empty components and "." are skipped, ".."
//   goes up but never above the root it started from.
// - Each component is matched as it stands, else ignoring the case of ASCII letters; when
//   several entries match that way, the first in byte order wins.
// - In the last component, a name without an extension is looked up with ".exe" and then as
//   it stands; a name ending in ".exe" as it stands and then without the ".exe". The first of
//   these that is an executable regular file is the program.
// A folder that is missing gives WinExecPathNotFound; no program, or an empty name, gives
// WinExecFileNotFound; a match that is a regular file but not executable gives
// WinExecAccessDenied.
ResolvedProgram resolveProgram(std::string_view name, const DriveLayout &layout);

} // namespace platform
