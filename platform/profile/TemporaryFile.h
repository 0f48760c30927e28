// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

// The temporary file beside a settings file that a write fills and renames over it. Its name
// is the file's name, ".pelarin-new-" and six decimal digits ("pelarin.ini.pelarin-new-048213"):
// a name that no one gives a file of their own, so that cleaning up after a writer that died can
// never take a user's copy ("pelarin.ini.1", "pelarin.ini.2024") for one of ours. Callers hold
// the settings file's lock.

namespace platform {

// How old a temporary file must be before it counts as left by a writer that died: a writer
// holds the lock for at most its wait and one write, and a minute is well past that.
inline constexpr int StaleTemporarySeconds = 60;

// True when `name` is one that createTemporaryFile can give for a file named `fileName`
// (both names within one folder): `fileName`, ".pelarin-new-", then exactly 6 digits. Case
// matters.
bool isTemporaryName(std::string_view fileName, std::string_view name);

// Makes a new, empty file beside `target` that no one else has opened, with the permissions
// that a new file gets (the umask applies), and returns its path with `fd` open for writing.
// Returns errno when no file can be made.
std::variant<std::string, int> createTemporaryFile(const std::filesystem::path &target, int &fd);

// Removes the temporary files of `target` that writers which died left behind: regular files
// whose names isTemporaryName takes, owned by this process's user, with no other name, and last
// changed more than StaleTemporarySeconds ago. Everything else stays, folders and links among
// it. Failures are ignored: the files are only in the way.
void removeStaleTemporaryFiles(const std::filesystem::path &target);

} // namespace platform
