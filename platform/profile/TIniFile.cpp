// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TIniFile.h"

#include "platform/profile/IniText.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/profile/ProfileInteger.h"

#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Reads and writes text, integer and boolean entries of one settings file. The typed readers go
// through readString and the typed writers through writeString, so both inherit its name cutting
// and error handling. A write that ends as Failed becomes an EIniFileException, while a read falls
// back to the caller's default.
EIniFileException::EIniFileException(const std::string &fileName)
    : std::runtime_error("Unable to write to " + fileName)
{
}

TIniFile::TIniFile(std::string fileName)
    : m_fileName(std::move(fileName))
{
}

std::string TIniFile::readString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const
{
    // Writes cut the names the same way, so an over-long name still finds the entry stored under
    // it.
    return getPrivateProfileString(cutText(section, MaxNameLength), cutText(key, MaxNameLength),
                                   defaultValue, m_fileName);
}

std::int32_t TIniFile::readInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const
{
    // "$10" gives 16, while "12a" does not parse and ends in the default.
    const std::optional<std::int32_t> value = parseProfileInteger(readString(section, key, ""));
    return value.value_or(defaultValue);
}

bool TIniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    const WriteResult result = writePrivateProfileString(
        cutText(section, MaxNameLength), cutText(key, MaxNameLength), value, m_fileName);
    // TooLarge does not throw, so a normal return does not prove that the value was stored.
    if (result.status == WriteStatus::Failed)
        throw EIniFileException(m_fileName);
}

void TIniFile::writeStrings(std::string_view section, std::span<const ProfileEntry> entries)
{
    // The caller's entries are const, so the keys are shortened in a copy. Its views still point
    // into the caller's texts.
    std::vector<ProfileEntry> cut(entries.begin(), entries.end());
    // Keys that become equal by cutting count as one key given twice: the later value wins.
    for (ProfileEntry &entry : cut)
        entry.key = cutText(entry.key, MaxNameLength);
    const WriteResult result =
        writePrivateProfileStrings(cutText(section, MaxNameLength), cut, m_fileName);
    if (result.status == WriteStatus::Failed)
        throw EIniFileException(m_fileName);
}

void TIniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeString(section, key, formatProfileInteger(value));
}

void TIniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

} // namespace platform
