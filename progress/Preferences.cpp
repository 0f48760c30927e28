// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Preferences.h"

#include "platform/profile/PrivateProfile.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace progress {
namespace {

// Keeps two on/off choices in two ways. Starting at log-in is the mere presence of a desktop
// entry, which is written whole or unlinked. The reminder is one key in a profile file, which its
// reader and its writer both find by the section and key below. Nothing is remembered here between
// calls.
constexpr std::string_view PreferencesSection = "Progress";
constexpr std::string_view ReminderKey = "Reminder";

// `program` as one argument of an Exec key: in double quotes, with `"`, `` ` ``, `$` and `\`
// escaped, when it holds anything that the key reserves.
std::string execArgument(const std::string &program)
{
    if (program.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos)
        return program;
    // Two layers of escaping follow, and their order matters. For the path /a$b the quoting gives
    // "/a\$b", and doubling the backslashes for the value gives "/a\\$b". A backslash in the path
    // itself thus ends up as four.
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The key's value is itself a string, whose escapes come first.
    std::string value;
    for (const char c : quoted) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

} // namespace

std::string autostartEntry(const std::string &program)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pelarin\n"
           "Comment=Show the day's Bible reading\n"
           "Exec="
        + execArgument(program)
        + "\n"
          "Icon=org.pelarin.Pelarin\n"
          "Terminal=false\n"
          "X-GNOME-Autostart-enabled=true\n";
}

bool startsAtLogIn(const std::string &fileName)
{
    return ::access(fileName.c_str(), F_OK) == 0;
}

platform::WriteResult setStartAtLogIn(const std::string &fileName, bool on,
                                      const std::string &program)
{
    // The edit ignores the text it is given, so an entry that is already there is replaced as a
    // whole, with whatever the user changed in it.
    if (on)
        return platform::replaceFile(
            fileName, [&](const std::string &) { return std::optional(autostartEntry(program)); });
    // ENOENT means that the entry is gone already, which is the state asked for.
    if (::unlink(fileName.c_str()) != 0 && errno != ENOENT)
        return {platform::WriteStatus::Failed,
                std::error_code(errno, std::generic_category()).message()};
    return {platform::WriteStatus::Written, {}};
}

bool reminderOn(const std::string &fileName)
{
    return platform::getPrivateProfileString(PreferencesSection, ReminderKey, "0", fileName) == "1";
}

platform::WriteResult setReminderOn(const std::string &fileName, bool on)
{
    return platform::writePrivateProfileString(PreferencesSection, ReminderKey, on ? "1" : "0",
                                               fileName);
}

} // namespace progress
