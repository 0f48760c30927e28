// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The short date settings as the C library's locales give them.

#include "ShortDate.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace platform {

// Fills the short date settings from the C library's data for one locale. The date format is
// translated first, and the month and weekday names are copied only when that succeeds, so format
// and names both come from the locale or both stay at the defaults.
ShortDateSettings userShortDateSettings()
{
    return shortDateSettingsOf("");
}

ShortDateSettings shortDateSettingsOf(const char *locale)
{
    ShortDateSettings settings;
    locale_t loc = newlocale(LC_TIME_MASK, locale, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return settings;
    const char *localeName = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), loc);
    // Without this test the C locale's own "%m/%d/%y" would translate and give "mm/dd/yy" in place
    // of the default.
    const bool isPosix = localeName == nullptr || std::strcmp(localeName, "C") == 0
        || std::strcmp(localeName, "POSIX") == 0 || std::strncmp(localeName, "C.", 2) == 0;
    if (!isPosix && translatePosixDateFormat(nl_langinfo_l(D_FMT, loc), settings)) {
        for (int m = 0; m < 12; ++m) {
            settings.names.shortMonths[m] = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + m), loc);
            settings.names.longMonths[m] = nl_langinfo_l(static_cast<nl_item>(MON_1 + m), loc);
        }
        // DAY_1 is Sunday, which matches index 0 of weekdayOfSerial.
        for (int d = 0; d < 7; ++d) {
            settings.names.shortDays[d] = nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + d), loc);
            settings.names.longDays[d] = nl_langinfo_l(static_cast<nl_item>(DAY_1 + d), loc);
        }
    }
    // The settings hold copies by now; nl_langinfo_l's pointers must not be used after this.
    freelocale(loc);
    return settings;
}

} // namespace platform
