// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string_view>

// ASCII-only character rules, the same in every locale: names in settings files, paths and
// date formats fold the letters A-Z and nothing else.

namespace platform {

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// A blank of a command line or a settings line: space or tab.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of `digits`, decimal digits alone (no sign, no blank), at most 9 of them; -1 for an
// empty text, a longer one, or one with any other character.
constexpr int decimalValue(std::string_view digits)
{
    if (digits.empty() || digits.size() > 9)
        return -1;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value; // [0, 999999999]
}

} // namespace platform
