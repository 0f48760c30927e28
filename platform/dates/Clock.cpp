// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Clock.h"

#include <ctime>

namespace platform {

TDateTime SystemClock::today() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return serialFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace platform
