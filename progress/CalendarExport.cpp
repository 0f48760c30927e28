// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "CalendarExport.h"

#include "platform/dates/DateSerial.h"
#include "progress/ReadMarks.h"
#include "progress/YearProgress.h"
#include "schedule/DayIndex.h"

#include <cstdio>

namespace progress {
namespace {

// Builds the text of an iCalendar file in memory, one content line at a time. calendarText walks
// the days of the year, composes each line from the small helpers and passes it through
// foldedLine, which adds the CRLF, so its callers append no line ends. Free text goes through
// escapedText before it is folded, because the fold must count the backslashes that escaping adds.
// The limit below counts octets without the CRLF.
constexpr std::size_t FoldOctets = 75;

// True for bytes 0x80 to 0xBF, which in UTF-8 only continue a character and never begin one.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// YYYYMMDD, the form of a DATE value.
std::string basicDate(Day day)
{
    std::string iso = isoDate(day);
    std::erase(iso, '-');
    return iso;
}

// The closing Z declares the time to be UTC, hence gmtime_r and not local time: stamp 0 gives
// 19700101T000000Z.
std::string utcStamp(std::time_t stamp)
{
    std::tm utc{};
    gmtime_r(&stamp, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

} // namespace

std::string foldedLine(std::string_view line)
{
    std::string folded;
    std::size_t room = FoldOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        // line[cut] would open the next line, so the cut moves back until a character starts
        // there. With a two-byte character at offsets 74 and 75, cut goes from 75 to 74 and the
        // whole character moves on.
        while (cut > 0 && isContinuationByte(line[cut]))
            --cut;
        folded.append(line.substr(0, cut));
        folded += "\r\n ";
        line.remove_prefix(cut);
        room = FoldOctets - 1; // the leading space counts
    }
    folded.append(line);
    folded += "\r\n";
    return folded;
}

std::string escapedText(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
        case ';':
        case ',':
            escaped += '\\';
            escaped += c;
            break;
        case '\n':
            escaped += "\\n";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string calendarText(int year, const schedule::ReadingTable &readings, std::time_t stamp)
{
    const std::string dtstamp = utcStamp(stamp);
    std::string text;
    text += foldedLine("BEGIN:VCALENDAR");
    text += foldedLine("VERSION:2.0");
    text += foldedLine("PRODID:-//The Pelarin developers//Pelarin reading plan//EN");
    text += foldedLine("CALSCALE:GREGORIAN");
    text += foldedLine("X-WR-CALNAME:Bible reading plan " + std::to_string(year));
    for (Day day = firstDayOf(year), last = lastDayOf(year); day <= last; ++day) {
        if (isLeapDay(day))
            continue;
        const std::string date = basicDate(day);
        const auto row = static_cast<std::size_t>(schedule::daysThisYear(day)); // [0, 364]
        text += foldedLine("BEGIN:VEVENT");
        text += foldedLine("UID:" + date + "-reading@pelarin.org");
        text += foldedLine("DTSTAMP:" + dtstamp);
        text += foldedLine("DTSTART;VALUE=DATE:" + date);
        // DTEND is exclusive: the event of 5 January ends on 6 January.
        if (day < platform::lastSerial())
            text += foldedLine("DTEND;VALUE=DATE:" + basicDate(day + 1));
        else
            text += foldedLine("DURATION:P1D");
        text += foldedLine("SUMMARY:" + escapedText(readings[row].view()));
        text += foldedLine("TRANSP:TRANSPARENT");
        text += foldedLine("END:VEVENT");
    }
    text += foldedLine("END:VCALENDAR");
    return text;
}

} // namespace progress
