// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ShowCommand.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

int parseShowCommand(const char *text)
{
    // strtol would skip leading blanks.
    if (!text || !*text || *text == ' ' || (*text >= '\t' && *text <= '\r'))
        return SW_SHOWNORMAL;
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (*end || errno || value < INT_MIN || value > INT_MAX)
        return SW_SHOWNORMAL;
    return static_cast<int>(value);
}

int askedShowCommand()
{
    return parseShowCommand(std::getenv(ShowCommandVariable));
}

} // namespace platform
