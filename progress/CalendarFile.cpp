// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "CalendarFile.h"

#include "progress/CalendarExport.h"
#include "schedule/Readings.h"

#include <cerrno>
#include <cstring>

namespace progress {

int writeCalendarFile(int year, const std::string &fileName, std::time_t stamp, std::FILE *out,
                      std::FILE *err)
{
    schedule::ReadingTable readings;
    schedule::fillReadings(readings);
    const std::string text = calendarText(year, readings, stamp);

    const bool toOut = fileName == "-";
    std::FILE *file = toOut ? out : std::fopen(fileName.c_str(), "wb");
    const char *shownName = toOut ? "standard output" : fileName.c_str();
    if (!file) {
        std::fprintf(err, "pelarin: cannot write %s: %s\n", shownName, std::strerror(errno));
        return 1;
    }
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = (toOut ? std::fflush(file) == 0 : std::fclose(file) == 0) && written;
    if (!written) {
        std::fprintf(err, "pelarin: cannot write %s: %s\n", shownName,
                     std::strerror(errno ? errno : EIO));
        return 1;
    }
    return 0;
}

} // namespace progress
