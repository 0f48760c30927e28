// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "GoToMacro.h"

namespace reading {

namespace {

// Writes and parses the GoTo macro from the same two constants, so that both directions keep to
// one form. The writer leaves out the closing NUL, which the parser demands.
constexpr std::string_view Head = "[GoTo(\"";
constexpr std::string_view Tail = "\")]";

} // namespace

std::string goToMacro(std::string_view reading)
{
    std::string macro;
    macro.reserve(Head.size() + reading.size() + Tail.size());
    macro.append(Head).append(reading).append(Tail);
    return macro;
}

std::optional<std::string> readingFromGoTo(std::string_view data)
{
    if (!data.ends_with('\0'))
        return std::nullopt;
    data.remove_suffix(1);
    // The length test keeps Head and Tail from sharing a quote: [GoTo(")] passes both other tests
    // with 9 characters where 10 are needed, and the length computed below would wrap around.
    if (data.size() < Head.size() + Tail.size() || !data.starts_with(Head) || !data.ends_with(Tail))
        return std::nullopt;
    const std::string_view reading =
        data.substr(Head.size(), data.size() - Head.size() - Tail.size());
    // The explicit length 2 keeps the NUL in the set; as a plain C string it would end after the
    // quote.
    if (reading.find_first_of(std::string_view("\"\0", 2)) != std::string_view::npos)
        return std::nullopt;
    return std::string(reading);
}

} // namespace reading
