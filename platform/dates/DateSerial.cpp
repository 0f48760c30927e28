// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DateSerial.h"

#include <cmath>

namespace platform {
namespace {

// The era arithmetic below counts days from 1 March of year 0 (after H. Hinnant's
// days_from_civil); that day is serial -305, so 1 January of year 1 comes out as serial 1.
constexpr int MarchZeroOffset = -305;

// Half a millisecond, as a fraction of a day.
constexpr double HalfMillisecond = 0.5 / 86'400'000.0;

} // namespace

int serialFromCivil(int year, int month, int day)
{
    const int y = month <= 2 ? year - 1 : year; // years starting in March
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;                         // [0, 399]
    const int mp = (month + 9) % 12;                       // [0, 11], March = 0
    const int doy = (153 * mp + 2) / 5 + day - 1;          // [0, 365]
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy; // [0, 146096]
    return era * 146097 + doe + MarchZeroOffset;
}

int lastSerial()
{
    static const int last = serialFromCivil(LastSupportedYear, 12, 31);
    return last;
}

CivilDate splitSerial(TDateTime serial)
{
    const double whole = std::floor(serial + HalfMillisecond);
    if (!(whole >= FirstSerial) || whole > lastSerial())
        return {};
    const int z = static_cast<int>(whole) - MarchZeroOffset;               // days since 0000-03-01
    const int era = z / 146097;                                            // z > 0 here
    const int doe = z - era * 146097;                                      // [0, 146096]
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
    const int mp = (5 * doy + 2) / 153;                                    // [0, 11]
    const int day = doy - (153 * mp + 2) / 5 + 1;                          // [1, 31]
    const int month = mp < 10 ? mp + 3 : mp - 9;                           // [1, 12]
    const int year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int weekdayOfSerial(int serial)
{
    return ((serial % 7) + 7) % 7;
}

} // namespace platform
