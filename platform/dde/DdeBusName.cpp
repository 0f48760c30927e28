// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DdeBusName.h"

namespace platform {

std::string ddeBusName(std::string_view service)
{
    constexpr std::size_t MaxBusName = 255;
    if (service.empty())
        return {};

    constexpr char HexDigits[] = "0123456789ABCDEF";
    std::string name = DdeBusNamePrefix;
    for (std::size_t i = 0; i < service.size(); ++i) {
        char c = service[i];
        // DDE names ignore case.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        const bool letter = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        // A bus name element must not begin with a digit.
        if (letter || (digit && i > 0)) {
            name += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            name += '_';
            name += HexDigits[byte >> 4];
            name += HexDigits[byte & 0xF];
        }
        if (name.size() > MaxBusName)
            return {};
    }
    return name;
}

} // namespace platform
