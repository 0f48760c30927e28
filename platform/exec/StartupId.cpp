// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "StartupId.h"

namespace platform {

// Writes and reads startup IDs; the reader relies only on the "_TIME" marker and the digits after
// it, so it accepts IDs built by others.
std::string startupId(std::string_view launcher, long pid, unsigned sequence, std::uint32_t time)
{
    return std::string(launcher) + "-" + std::to_string(pid) + "-" + std::to_string(sequence)
        + "_TIME" + std::to_string(time);
}

std::optional<std::uint32_t> startupTime(std::string_view id)
{
    constexpr std::string_view Marker = "_TIME";
    // Searched from the end, since the launcher's name may itself contain the marker.
    const std::size_t at = id.rfind(Marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = id.substr(at + Marker.size());
    // UINT32_MAX has ten digits; the limit also keeps the 64-bit sum from overflowing.
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace platform
