// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReadMarks.h"

#include "platform/dates/DateSerial.h"
#include "platform/text/Ascii.h"

#include <cstdio>

namespace progress {
namespace {

// Reads and edits the text of read days purely in memory. markedDay decides for every other
// function whether a line is a mark, so reading, inserting and removing agree on which lines
// belong to the user. ReadMarks parses a text into a map, while withMark and withoutMark return a
// new text, or nothing when there is no change to write. The marker below is both written by
// withMark and looked for by the ReadMarks constructor, so a change to it would lose the read-on
// dates of existing files.
constexpr std::string_view ReadOnMarker = " read on ";
constexpr std::size_t IsoLength = 10; // YYYY-MM-DD

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Calls `each` with every line of `text` without its line feed, and the line's offset.
template <typename Each>
void forEachLine(std::string_view text, Each each)
{
    std::size_t start = 0;
    // A line feed at the very end opens no further line: "a\n" gives one call, and an empty text
    // gives none.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        each(text.substr(start, stop - start), start);
        start = stop + 1;
    }
}

} // namespace

std::optional<Day> markedDay(std::string_view line)
{
    // The length is tested first, as the fixed offsets below need all ten characters.
    if (line.size() < IsoLength || line[4] != '-' || line[7] != '-')
        return std::nullopt;
    if (line.size() > IsoLength && isDigit(line[IsoLength]))
        return std::nullopt;
    const int year = platform::decimalValue(line.substr(0, 4));
    const int month = platform::decimalValue(line.substr(5, 2));
    const int day = platform::decimalValue(line.substr(8, 2));
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    // A day past the month's end counts on into the next month, so only a real date comes back
    // as itself.
    const Day serial = platform::serialFromCivil(year, month, day);
    // For 2023-02-29 the serial is that of 1 March 2023, which splits into another date, so the
    // line is refused.
    if (platform::splitSerial(serial) != platform::CivilDate{year, month, day})
        return std::nullopt;
    return serial;
}

std::string isoDate(Day day)
{
    const platform::CivilDate date = platform::splitSerial(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

bool isLeapDay(Day day)
{
    const platform::CivilDate date = platform::splitSerial(day);
    return date.month == 2 && date.day == 29;
}

ReadMarks::ReadMarks(std::string_view text)
{
    forEachLine(text, [this](std::string_view line, std::size_t) {
        const std::optional<Day> day = markedDay(line);
        if (!day || isLeapDay(*day))
            return;
        Day readOn = 0;
        std::string_view rest = line.substr(IsoLength);
        if (rest.starts_with(ReadOnMarker)) {
            rest.remove_prefix(ReadOnMarker.size());
            // A read-on date that does not parse leaves the day read, with 0 for the unknown date.
            readOn = markedDay(rest).value_or(0);
        }
        // emplace does not overwrite, which is what lets the first line of a day win over later
        // ones.
        m_days.emplace(*day, readOn);
    });
}

Day ReadMarks::readOn(Day day) const
{
    const auto found = m_days.find(day);
    return found == m_days.end() ? 0 : found->second;
}

std::optional<std::string> withMark(std::string_view text, Day day, Day markedOn)
{
    if (isLeapDay(day) || ReadMarks(text).isRead(day))
        return std::nullopt;
    std::string line = isoDate(day);
    if (markedOn > 0)
        line += std::string(ReadOnMarker) + isoDate(markedOn);
    line += '\n';

    std::size_t at = std::string_view::npos;
    // Finds the offset of the first line with a later day and keeps it. The file need not be
    // sorted: with lines for 1, 5 and 3 January, a mark for 2 January goes before the 5th.
    forEachLine(text, [&](std::string_view each, std::size_t offset) {
        const std::optional<Day> marked = markedDay(each);
        if (at == std::string_view::npos && marked && *marked > day)
            at = offset;
    });
    std::string result(text);
    if (at != std::string_view::npos) {
        result.insert(at, line);
    } else {
        // A last line without its line feed gets one first, or the new mark would run on into it.
        if (!result.empty() && result.back() != '\n')
            result += '\n';
        result += line;
    }
    return result;
}

std::optional<std::string> withoutMark(std::string_view text, Day day)
{
    std::string result;
    bool removed = false;
    forEachLine(text, [&](std::string_view line, std::size_t offset) {
        // A line that is no mark gives an empty optional, which equals no day, so the user's own
        // lines are copied.
        if (markedDay(line) == day) {
            removed = true;
            return;
        }
        result += line;
        // Adds a line feed only where the text had one. A last line of 10 bytes at offset 0 in a
        // text of 10 bytes has none, and gets none.
        if (offset + line.size() < text.size())
            result += '\n';
    });
    if (!removed)
        return std::nullopt;
    return result;
}

} // namespace progress
