// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The text of the file of read days: one line per read day, the day's date first as
// YYYY-MM-DD; what follows on the line is free. Lines that are not such dates are the user's and
// are kept as they are, in their place. The functions work on the text in memory; a file
// adapter reads and replaces the file.

namespace progress {

// A day as a whole-day serial of the date services (1 = 1 January of year 1).
using Day = int;

// The day that `line` marks: its first ten characters are a valid date YYYY-MM-DD of a year in
// [1, 9999], followed by the line's end, a carriage return or a character that is not a digit.
// Returns nothing for any other line.
std::optional<Day> markedDay(std::string_view line);

// "YYYY-MM-DD" of a day in [1 January 1, 31 December 9999].
std::string isoDate(Day day);

// Whether `day` is a 29 February: a marker in the schedule, not a reading, never read.
bool isLeapDay(Day day);

// The read days of a file's text, each with the day it was marked read on (0 when its line does
// not say). A day on several lines counts once, with what its first line says. 29 February is
// never read, whatever the text holds.
class ReadMarks {
public:
    ReadMarks() = default;
    explicit ReadMarks(std::string_view text);

    bool isRead(Day day) const { return m_days.contains(day); }
    // The day `day` was marked read on, 0 when the file does not say or the day is unread.
    Day readOn(Day day) const;
    const std::map<Day, Day> &days() const { return m_days; }

private:
    std::map<Day, Day> m_days;
};

// `text` with `day` marked read on `markedOn`: a line "YYYY-MM-DD read on YYYY-MM-DD" put
// before the first line that marks a later day, or at the end. Returns nothing when `day` is
// read already or is 29 February (the text stays as it is).
std::optional<std::string> withMark(std::string_view text, Day day, Day markedOn);

// `text` without the lines that mark `day`. Returns nothing when no line marks it.
std::optional<std::string> withoutMark(std::string_view text, Day day);

} // namespace progress
