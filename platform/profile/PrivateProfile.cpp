// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "PrivateProfile.h"

#include "platform/profile/IniText.h"

#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The text goes through "%s", so a percent sign in a file name is printed as it stands.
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
    // Two links to one file resolve to the same path and so count once; when the path cannot be
    // resolved, the name as given is remembered instead.
    const fs::path real = fs::canonical(fileName, error);
    const std::lock_guard lock(mutex);
    if (told.insert(error ? fileName : real.string()).second)
        tellUser(fileName
                 + " is larger than 1 MiB: its settings are not used, and it is not rewritten");
}

} // namespace

// An entry with an empty value ("Left=") gives an empty string, while a bare "Left" gives the
// default, as does a file that is missing or cannot be read.
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string &fileName)
{
    const FileText file = readWholeFile(fileName);
    if (file.state == FileState::Read) {
        if (const std::optional<std::string> value = readValue(file.text, section, key))
            return std::string(cutText(*value, MaxValueLength));
    } else if (file.state == FileState::TooLarge) {
        tellTooLarge(fileName);
    }
    return std::string(cutText(defaultValue, MaxValueLength));
}

// All entries go in under one lock and one rename, so a reader sees either none of them or all.
WriteResult writePrivateProfileStrings(std::string_view section,
                                       std::span<const ProfileEntry> entries,
                                       const std::string &fileName)
{
    if (entries.empty())
        return {WriteStatus::Written, {}};
    WriteResult result;
    // writeValue hands back the text unchanged for an entry it cannot store, which would pass for
    // success; so one such entry refuses the whole batch before the file is touched.
    const bool storable = std::all_of(entries.begin(), entries.end(), [&](const auto &entry) {
        return isWritableEntry(section, entry.key, entry.value);
    });
    if (!storable) {
        result.reason = "the entry cannot be stored in a settings file";
    } else {
        result = replaceFile(fileName, [&](const std::string &current) {
            std::string text = current;
            // Each entry edits the result of the one before: the first may add the section that
            // the next ones find, and of Left=1 followed by Left=2 the 2 stays.
            for (const ProfileEntry &entry : entries)
                text = writeValue(text, section, entry.key, entry.value);
            return std::optional(std::move(text));
        });
        if (result.status == WriteStatus::TooLarge)
            tellTooLarge(fileName);
    }
    // Unlike the message for a large file, this one comes at every failed call.
    if (result.status == WriteStatus::Failed)
        tellUser("Unable to write to " + fileName + ": " + result.reason);
    return result;
}

} // namespace platform
