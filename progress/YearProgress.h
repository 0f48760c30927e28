// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "progress/ReadMarks.h"

#include <string>

// Where a reader stands in a year of the plan. Every year has 365 readings: 29 February is a
// marker, neither a reading nor a day one can be behind on.

namespace progress {

inline constexpr int ReadingsPerYear = 365;

// 1 January and 31 December of `year` ([1, 9999]).
Day firstDayOf(int year);
Day lastDayOf(int year);

struct YearSummary {
    int read = 0; // [0, 365]: read days of the year
    int total = ReadingsPerYear;
    int behind = 0; // [0, 365]: unread days from 1 January to the day before `today`
};

// The summary of `year` ([1, 9999]) on `today`. A year that has not begun is behind on nothing;
// one that has ended is behind on every unread day.
YearSummary summarise(const ReadMarks &marks, int year, Day today);

// "<read> of <total> readings read, <behind> behind".
std::string summaryLine(const YearSummary &summary);

// The earliest unread day of `year` from 1 January up to `today`, or `today` when every day
// of that stretch is read or the stretch is empty (a year still to come).
Day firstUnreadDay(const ReadMarks &marks, int year, Day today);

} // namespace progress
