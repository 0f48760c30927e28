// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads an integer stored in a settings file. Accepted, after a leading "0x" or "0X" has
// been taken as "$": any number of spaces (not tabs), at most one "+" or "-", then either
// decimal digits or "$" and hexadecimal digits, and nothing after them.
// - A decimal number must lie in [INT32_MIN, INT32_MAX].
// - A hexadecimal number is a 32-bit pattern: "$FFFFFFFF" is -1, "$80000000" is INT32_MIN.
//   Leading zero digits are allowed; a value that needs more than 32 bits is not.
// - "-" negates the number, wrapping at 32 bits: "-$10" is -16, "-$80000000" is INT32_MIN.
// Since only the first two characters can make a "0x", "-0x10" and " 0x10" are not numbers.
// Returns nullopt for anything else, including an empty text, a sign or "$" alone, and
// numbers out of range.
std::optional<std::int32_t> parseProfileInteger(std::string_view text);

// The text that a settings file stores for an integer: decimal, "-" for a negative number,
// no "+" and no leading zeros.
std::string formatProfileInteger(std::int32_t value);

} // namespace platform
