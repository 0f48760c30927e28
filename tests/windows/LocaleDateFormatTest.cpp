// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The user's short date format as Windows gives it, translated and formatted.

#include "platform/win32/LocaleDateFormat.h"
#include "platform/dates/DateSerial.h"
#include "platform/dates/ShortDate.h"

#include "tests/support/RowName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct FormatCase {
    const char *name;
    std::wstring format; // in today's notation
    std::string shown;   // 26 December 2026, by the translated format
};

class Translate : public testing::TestWithParam<FormatCase> {};

TEST_P(Translate, ShowsTheDateAsTheSystemWould)
{
    platform::ShortDateSettings settings;
    ASSERT_TRUE(platform::translateLocaleDateFormat(GetParam().format, settings));
    EXPECT_EQ(platform::formatShortDate(platform::serialFromCivil(2026, 12, 26), settings),
              GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    LocaleDateFormat, Translate,
    testing::Values(FormatCase{"UnitedStates", L"M/d/yyyy", "12/26/2026"},
                    FormatCase{"Germany", L"dd.MM.yyyy", "26.12.2026"},
                    FormatCase{"Iso", L"yyyy-MM-dd", "2026-12-26"},
                    FormatCase{"OneLetterYearHasTwoDigits", L"d/M/y", "26/12/26"},
                    FormatCase{"FiveLetterYearHasFour", L"yyyyy.MM.dd", "2026.12.26"},
                    // Letters in quotes are text, not fields; '' is a quote.
                    FormatCase{"QuotedWords", L"d 'de' MMMM 'de' yyyy", "26 de December de 2026"},
                    FormatCase{"QuotedQuote", L"dd''MM", "26'12"},
                    FormatCase{"TextBeyondAscii", L"yyyy'\u5e74'M'\u6708'd'\u65e5'",
                               "2026\u5e74"
                               "12\u6708"
                               "26\u65e5"},
                    // The classic notation has no era: it is left out with its blank.
                    FormatCase{"EraLeftOut", L"gg yyyy/MM/dd", "2026/12/26"},
                    FormatCase{"WeekdayNamed", L"ddd, M/d/yy", "Sat, 12/26/26"}),
    tests::RowName());

TEST(LocaleDateFormat, FormatWithoutADateFieldIsRefused)
{
    platform::ShortDateSettings settings;
    settings.shortDate = "unchanged";
    EXPECT_FALSE(platform::translateLocaleDateFormat(L"'day' gg", settings));
    EXPECT_EQ(settings.shortDate, "unchanged");
}

struct LocaleCase {
    const char *name;
    const char *locale;
    const char *shown;     // 1 March 2026 by the locale's short format, as a pattern
    std::string longMarch; // the locale's long name of March, UTF-8
};

class SystemLocale : public testing::TestWithParam<LocaleCase> {};

// The system's own locale data, through GetLocaleInfoEx.
TEST_P(SystemLocale, GivesItsFormatAndNames)
{
    const platform::ShortDateSettings settings = platform::shortDateSettingsOf(GetParam().locale);
    EXPECT_THAT(platform::formatShortDate(platform::serialFromCivil(2026, 3, 1), settings),
                testing::MatchesRegex(GetParam().shown));
    EXPECT_EQ(settings.names.longMonths[2], GetParam().longMarch);
}

INSTANTIATE_TEST_SUITE_P(
    LocaleDateFormat, SystemLocale,
    testing::Values(LocaleCase{"UnitedStates", "en-US", "3/1/2026", "March"},
                    // With or without leading zeros, as the system's data has it.
                    LocaleCase{"Germany", "de-DE", "0?1\\.0?3\\.2026", "M\u00e4rz"}),
    tests::RowName());

// The week starts on Monday in the system's list of names and on Sunday in ours.
TEST(LocaleDateFormat, DayNamesStartOnSunday)
{
    const platform::ShortDateSettings settings = platform::shortDateSettingsOf("en-US");
    EXPECT_EQ(settings.names.longDays[0], "Sunday");
    EXPECT_EQ(settings.names.shortDays[6], "Sat");
}

TEST(LocaleDateFormat, UnknownLocaleGivesTheDefaults)
{
    const platform::ShortDateSettings settings = platform::shortDateSettingsOf("xx-nowhere");
    EXPECT_EQ(settings.shortDate, "m/d/yy");
    EXPECT_EQ(settings.separator, "/");
}

} // namespace
