// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DayIndex.h"

namespace schedule {
namespace {

constexpr std::int16_t LeapDayIndex = 365;

// Adds `delta` at double precision and stores back in single precision, refusing to leave the
// calendar: below serial 1 the split has no date, beyond 9999 the date services stop.
SelectedDateValue stepped(SelectedDateValue date, double delta)
{
    const double next = static_cast<double>(date) + delta;
    if (next < platform::FirstSerial || next > platform::lastSerial())
        return date;
    return static_cast<SelectedDateValue>(next);
}

} // namespace

std::int16_t daysThisYear(platform::TDateTime serial)
{
    const platform::CivilDate date = platform::splitSerial(serial);
    if (date.month == 0)
        return 0;
    std::uint16_t sum = 0; // [0, 334]
    for (int m = 1; m < date.month; ++m)
        sum = static_cast<std::uint16_t>(sum + DaysInMonth[m]);
    if (date.month == 2 && date.day == 29)
        return LeapDayIndex;
    return static_cast<std::int16_t>(sum + date.day - 1); // [0, 364]
}

SelectedDateValue selectedDateFromToday(platform::TDateTime today)
{
    return static_cast<SelectedDateValue>(today);
}

SelectedDateValue previousDay(SelectedDateValue date)
{
    return stepped(date, -1.0);
}

SelectedDateValue nextDay(SelectedDateValue date)
{
    return stepped(date, +1.0);
}

} // namespace schedule
