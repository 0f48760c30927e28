// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

// Whole-day date serials: serial 1 is 1 January of year 1, and each following day adds one,
// by the Gregorian calendar applied to every year (the count known as Rata Die).

namespace platform {

// The platform's date type: a day serial whose whole part counts days.
using TDateTime = double;

struct CivilDate {
    int year = 0;  // [1, 9999] for a valid date, 0 otherwise
    int month = 0; // [1, 12], 0 otherwise
    int day = 0;   // [1, 31], 0 otherwise
    friend bool operator==(const CivilDate &, const CivilDate &) = default;
};

// The last year that the date services support; dates stop at its 31 December.
inline constexpr int LastSupportedYear = 9999;

// The serial of a Gregorian date. The date must be valid and in [1 January 1, 31 December 9999].
int serialFromCivil(int year, int month, int day);

// Splits a serial into year, month and day. The whole-day part is taken, and a value less than
// half a millisecond below a whole day counts as that day. A serial below 1 or beyond
// 31 December 9999 gives {0, 0, 0}.
CivilDate splitSerial(TDateTime serial);

// 1 January of year 1 and 31 December of the last supported year.
inline constexpr int FirstSerial = 1;
int lastSerial();

// Day of the week for a serial: 0 Sunday .. 6 Saturday (serial 1 was a Monday).
int weekdayOfSerial(int serial);

} // namespace platform
