// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ProfileInteger.h"

#include "platform/text/Ascii.h"

namespace platform {

std::optional<std::int32_t> parseProfileInteger(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    bool hex = false;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // "0x" counts only as the very first two characters. It stands for "$", and since
        // "$" is then the first character, no spaces or sign can come before it.
        hex = true;
        i = 2;
    } else {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        if (i < text.size() && text[i] == '$') {
            hex = true;
            ++i;
        }
    }
    if (i == text.size())
        return std::nullopt;

    if (hex) {
        // Stop as soon as the value needs more than 32 bits, so that any number of digits
        // is safe; leading zeros keep it at zero.
        std::uint64_t pattern = 0;
        for (; i < text.size(); ++i) {
            const int digit = hexDigitValue(text[i]);
            if (digit < 0)
                return std::nullopt;
            pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
            if (pattern > UINT32_MAX)
                return std::nullopt;
        }
        auto bits = static_cast<std::uint32_t>(pattern);
        if (negative)
            bits = 0u - bits; // two's complement negation, wrapping at 32 bits
        return static_cast<std::int32_t>(bits);
    }

    constexpr std::int64_t Limit = std::int64_t{1} << 31; // the magnitude of INT32_MIN
    std::int64_t magnitude = 0;                           // [0, Limit]
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > Limit)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string formatProfileInteger(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace platform
