// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dates/DateSerial.h"

#include <array>
#include <cstdint>

namespace schedule {

// Month lengths of a common year, indexed by month 1..12 (cell 0 is unused). No leap-year
// correction is applied anywhere in the index: 29 February has a row of its own.
inline constexpr std::array<std::int16_t, 13> DaysInMonth{0,  31, 28, 31, 30, 31, 30,
                                                          31, 31, 30, 31, 30, 31};

// The schedule row of a date, by month and day alone: 0 = 1 January, 59 = 1 March,
// 364 = 31 December in every year, 365 = 29 February. A serial that is no date gives 0.
std::int16_t daysThisYear(platform::TDateTime serial); // [0, 365]

// The selected date is a whole-day serial held in single precision.
using SelectedDateValue = float;

// Today as the selected date: narrowed to 32 bits.
SelectedDateValue selectedDateFromToday(platform::TDateTime today);

// One day back or forward. Stepping is exact for every reachable date; at the ends of the
// calendar (1 January of year 1, 31 December 9999) the date stays where it is.
SelectedDateValue previousDay(SelectedDateValue date);
SelectedDateValue nextDay(SelectedDateValue date);

} // namespace schedule
