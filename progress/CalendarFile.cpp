// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "CalendarFile.h"

#include "progress/CalendarExport.h"
#include "schedule/Readings.h"

#include <cerrno>
#include <cstring>

namespace progress {

// Builds the whole calendar in memory before it opens the target, then writes it in one call and
// turns a failure of any step into a message.
std::string writeCalendarFile(int year, const std::string &fileName, std::time_t stamp,
                              std::FILE *out)
{
    schedule::ReadingTable readings;
    schedule::fillReadings(readings);
    const std::string text = calendarText(year, readings, stamp);

    const bool toOut = fileName == "-";
    std::FILE *file = toOut ? out : std::fopen(fileName.c_str(), "wb");
    const std::string shownName = toOut ? "standard output" : fileName;
    if (!file)
        return "cannot write " + shownName + ": " + std::strerror(errno);
    // A short write may leave errno unset; clearing it keeps an older error out of the message,
    // and EIO stands in when nothing was set.
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered data may fail only here. The flush or close stands before `written`, so that it
    // runs even after a short write; `out` stays open for its owner.
    written = (toOut ? std::fflush(file) == 0 : std::fclose(file) == 0) && written;
    if (!written)
        return "cannot write " + shownName + ": " + std::strerror(errno ? errno : EIO);
    return {};
}

} // namespace progress
