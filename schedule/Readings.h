// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/text/CountedText.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace schedule {

// One row of the schedule: a counted text of capacity 25.
using ReadingRow = platform::CountedText<25>;

inline constexpr std::size_t ReadingCount = 366;

// Rows 0..364 are the days of a common year in calendar order; row 365 belongs to 29 February.
using ReadingTable = std::array<ReadingRow, ReadingCount>;

inline constexpr std::size_t LeapDayRow = 365;
inline constexpr std::string_view LeapDayText = "Leap Year";

// Stores the 366 readings into `table`, row 0 first and row 365 last, each exactly once.
void fillReadings(ReadingTable &table);

} // namespace schedule
