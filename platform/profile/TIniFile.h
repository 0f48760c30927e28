// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/profile/PrivateProfile.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Thrown when a settings file cannot be written. what() is "Unable to write to " and the
// file name, without a full stop: the application's error display adds one.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const std::string &fileName);
};

// A settings file, by name. The object holds only the name: every read and every write goes
// to the file, so two objects on one file, or another program, always see each other's
// changes. Section and key names are cut to MaxNameLength bytes before they are used.
class TIniFile {
public:
    // Nothing is read or created until the first call.
    explicit TIniFile(std::string fileName);

    const std::string &fileName() const { return m_fileName; }

    // The value as it stands in the file, without one pair of quotes around it (see
    // readValue), at most MaxValueLength bytes. `defaultValue` only when the file, the
    // section or the key is missing: "Directory=" reads as "".
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // The value read as parseProfileInteger reads it; `defaultValue` when the entry is
    // missing or is no integer.
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;

    // readInteger with 1 or 0 for the default, and on when that is not 0: "2" and "-1" are
    // on, "0" is off, and an entry that is missing or no integer ("yes", "true", "") gives
    // `defaultValue`.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Set the entry, creating the file and its folder when needed. A file larger than
    // MaxFileSize is not ours and is left as it is, without an error.
    // Throw EIniFileException when the file cannot be written; it then stays as it was, and
    // the system's reason is on standard error.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value); // "1" or "0"

    // Set several entries of one section at once: the file then holds all of them or, when
    // the write fails or the program is killed meanwhile, none. The file ends as writeString
    // called for each in turn would leave it. Throw EIniFileException when the file cannot be
    // written, once for all of them; nothing is written then.
    void writeStrings(std::string_view section, std::span<const ProfileEntry> entries);

private:
    std::string m_fileName;
};

} // namespace platform
