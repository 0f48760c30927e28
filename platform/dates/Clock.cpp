// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Clock.h"

#include <algorithm>

namespace platform {

TDateTime localDateAt(std::time_t time)
{
    std::tm local{};
    // localtime_r fails (EOVERFLOW) where the year no longer fits its int.
    if (!localtime_r(&time, &local))
        return time < 0 ? FirstSerial : lastSerial();
    const long long year = local.tm_year + 1900LL;
    if (year > LastSupportedYear)
        return lastSerial();
    if (year < 1)
        return FirstSerial;
    return serialFromCivil(static_cast<int>(year), local.tm_mon + 1, local.tm_mday);
}

TDateTime SystemClock::today() const
{
    return localDateAt(std::time(nullptr));
}

std::chrono::milliseconds SystemClock::untilTomorrow() const
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm midnight{};
    if (!localtime_r(&seconds, &midnight))
        return hours(24); // past the calendar's end the date no longer changes
    // mktime carries the day into the next month or year, and finds the midnight's offset
    // from UTC by itself across a change of daylight saving time.
    ++midnight.tm_mday;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    midnight.tm_isdst = -1;
    const std::time_t next = std::mktime(&midnight);
    if (next == static_cast<std::time_t>(-1))
        return hours(24);
    return std::max(milliseconds(1),
                    duration_cast<milliseconds>(system_clock::from_time_t(next) - now));
}

} // namespace platform
