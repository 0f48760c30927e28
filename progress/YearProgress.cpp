// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "YearProgress.h"

#include "platform/dates/DateSerial.h"

#include <algorithm>

namespace progress {
namespace {

// The unread readings among the days [from, to].
int unreadBetween(const ReadMarks &marks, Day from, Day to)
{
    // An empty range (from > to) counts 0; summarise relies on this for a year that has not begun.
    int unread = 0;
    for (Day day = from; day <= to; ++day)
        if (!isLeapDay(day) && !marks.isRead(day))
            ++unread;
    return unread;
}

} // namespace

Day firstDayOf(int year)
{
    return platform::serialFromCivil(year, 1, 1);
}

Day lastDayOf(int year)
{
    return platform::serialFromCivil(year, 12, 31);
}

YearSummary summarise(const ReadMarks &marks, int year, Day today)
{
    const Day first = firstDayOf(year);
    const Day last = lastDayOf(year);
    YearSummary summary;
    const auto &days = marks.days();
    // The map is ordered by day, so the two bounds enclose just this year's marks. Days after
    // `today` count too if marked, and ReadMarks has already dropped any 29 February.
    summary.read = static_cast<int>(std::distance(days.lower_bound(first), days.upper_bound(last)));
    // Today's reading is not yet late, so the count stops at yesterday. On 10 January with three
    // of the first nine days read, behind is 6.
    summary.behind = unreadBetween(marks, first, std::min(last, today - 1));
    return summary;
}

std::string summaryLine(const YearSummary &summary)
{
    return std::to_string(summary.read) + " of " + std::to_string(summary.total)
        + " readings read, " + std::to_string(summary.behind) + " behind";
}

Day firstUnreadDay(const ReadMarks &marks, int year, Day today)
{
    const Day last = std::min(lastDayOf(year), today);
    for (Day day = firstDayOf(year); day <= last; ++day)
        if (!isLeapDay(day) && !marks.isRead(day))
            return day;
    // For a past year that is fully read, this day lies outside `year`.
    return today;
}

} // namespace progress
