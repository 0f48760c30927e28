// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Arbitrary bytes as the file of read days: reading must not fail, and marking or unmarking a
// day must change that day alone and keep every other line as it was.

#include "platform/dates/DateSerial.h"
#include "progress/ReadMarks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The lines of `text` that mark no day, in their order, without their line feeds.
std::vector<std::string_view> otherLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (!progress::markedDay(line))
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The marks of `a` and `b` are the same but for `day`.
bool sameBut(const progress::ReadMarks &a, const progress::ReadMarks &b, progress::Day day)
{
    auto x = a.days();
    auto y = b.days();
    x.erase(day);
    y.erase(day);
    return x == y;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string_view text(reinterpret_cast<const char *>(data), size - 2);
    const progress::ReadMarks marks(text);
    for (const auto &[day, readOn] : marks.days()) {
        check(!progress::isLeapDay(day), "the leap day is never read");
        check(progress::markedDay(progress::isoDate(day)) == day, "a read day's date reads back");
        check(readOn == 0 || progress::markedDay(progress::isoDate(readOn)) == readOn,
              "a marking day's date reads back");
    }

    // The last two bytes choose a day near those of the text, or in the first year.
    const int offset = data[size - 2] - 128;
    const progress::Day base = marks.days().empty() ? 1 : marks.days().begin()->first;
    const progress::Day day =
        std::clamp(base + offset * (data[size - 1] % 4 + 1), 1, platform::lastSerial());
    const progress::Day markedOn = std::clamp(day + data[size - 1], 1, platform::lastSerial());

    if (const auto marked = progress::withMark(text, day, markedOn)) {
        check(!marks.isRead(day) && !progress::isLeapDay(day), "only an unread day is marked");
        const progress::ReadMarks after(*marked);
        check(after.isRead(day) && after.readOn(day) == markedOn, "the mark reads back");
        check(sameBut(marks, after, day), "other days keep their marks");
        check(otherLines(*marked) == otherLines(text), "other lines are kept");
        check(!progress::withMark(*marked, day, markedOn), "marking twice is marking once");
    } else {
        check(marks.isRead(day) || progress::isLeapDay(day), "an unread day is marked");
    }
    if (const auto unmarked = progress::withoutMark(text, day)) {
        const progress::ReadMarks after(*unmarked);
        check(!after.isRead(day), "the mark is gone");
        check(sameBut(marks, after, day), "other days keep their marks");
        check(otherLines(*unmarked) == otherLines(text), "other lines are kept");
    }
    return 0;
}
