// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "schedule/Readings.h"

#include <ctime>
#include <string>
#include <string_view>

// A year of the plan as an iCalendar file (RFC 5545), for the calendars people already use.

namespace progress {

// `line` folded as RFC 5545 asks: content lines longer than 75 octets go on in lines that begin
// with one space, never splitting a UTF-8 character; each line ends in CRLF.
std::string foldedLine(std::string_view line);

// `text` as an iCalendar TEXT value: backslash, semicolon, comma and line feed escaped.
std::string escapedText(std::string_view text);

// The plan of `year` ([1, 9999]) as an iCalendar object: one all-day event per reading,
// 365 of them (29 February has none), each with the reading as its summary, a UID that
// depends on the day alone, so that a calendar that imports the file again updates its events
// instead of doubling them, and `stamp` (seconds since the Unix epoch) as DTSTAMP. The event of
// 31 December 9999 lasts one day by DURATION, as no date follows it.
std::string calendarText(int year, const schedule::ReadingTable &readings, std::time_t stamp);

} // namespace progress
