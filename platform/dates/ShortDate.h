// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "DateSerial.h"

#include <array>
#include <string>
#include <string_view>

// The user's short date format, in the classic notation: d, dd (day), ddd, dddd (weekday name),
// m, mm (month), mmm, mmmm (month name), yy, yyyy (year), "/" for the date separator, and
// literal text in single or double quotes. Letters match regardless of case; any other
// character stands for itself.

namespace platform {

struct DateNames {
    std::array<std::string, 12> shortMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> longMonths{"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    std::array<std::string, 7> shortDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> longDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
};

struct ShortDateSettings {
    std::string shortDate = "m/d/yy"; // the format
    std::string separator = "/";      // what "/" in the format stands for
    DateNames names;
};

// Formats a serial by the settings. A serial that is no date (see splitSerial) gives "".
std::string formatShortDate(TDateTime serial, const ShortDateSettings &settings);

// The same order of fields with numbers in place of names, for where the named date is too
// wide: month names become month numbers (two digits when the day has two), weekdays and other
// text are left out, and the fields are joined by the format's separator, or else by the first
// ".", "-" or "/" in the text between them, or else by "/". "dd'. 'mmmm' 'yyyy" gives
// "dd/mm/yyyy" with "."; a format without numeric fields is returned as it is.
ShortDateSettings numericShortDate(const ShortDateSettings &settings);

// Translates a POSIX date format (nl_langinfo(D_FMT), such as "%d.%m.%Y") into the notation
// above: "%d.%m.%Y" gives format "dd/mm/yyyy" with separator ".". Returns false, leaving
// `out` untouched, when the text holds a conversion that has no counterpart or no date field.
bool translatePosixDateFormat(std::string_view posixFormat, ShortDateSettings &out);

// The short date settings of the current LC_TIME locale: its date format and its month and
// weekday names. The C and POSIX locales, and a locale whose format cannot be translated,
// give the defaults ("m/d/yy" with "/"). Reads the process locale; call once at start-up.
ShortDateSettings userShortDateSettings();

// The same for the locale of that name (such as "nb_NO.UTF-8"); one that is not installed gives
// the defaults.
ShortDateSettings shortDateSettingsOf(const char *localeName);

} // namespace platform
