// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/dates/ShortDate.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

using platform::ShortDateSettings;

namespace {

// Checks short date text: a civil date is turned into a serial number and formatted, a notation
// with names is reduced to a numeric one, and a POSIX date format is translated into the notation.
// In that notation an unquoted slash stands for the separator, which ShortDateSettings keeps apart
// from the format, and quoted text is literal. Three tables drive the three functions, and each
// row starts from its own settings, so no state passes between rows.
struct FormatCase {
    const char *name;
    const char *format;
    const char *separator;
    int year, month, day;
    const char *expected;
};

class ShortDateFormatting : public testing::TestWithParam<FormatCase> {};

TEST_P(ShortDateFormatting, FormatsTheDate)
{
    const FormatCase &row = GetParam();
    ShortDateSettings settings;
    settings.shortDate = row.format;
    settings.separator = row.separator;
    // The formatter takes a serial, not a year, month and day, so a row passes only if the
    // conversion to a serial and the way back both hold.
    const int serial = platform::serialFromCivil(row.year, row.month, row.day);
    EXPECT_EQ(platform::formatShortDate(serial, settings), row.expected);
}

// With dd/mm/yyyy and a dot, 5 March 2026 gives 05.03.2026, but d'/'m keeps its quoted slash and
// gives 5/3 although the separator is a hyphen. The year 2000 as yy gives 00, and year 1 as yyyy
// is padded to 0001. After an unclosed quote even the slash and the m are text, so d'x/m gives
// 5x/m.
INSTANTIATE_TEST_SUITE_P(
    ShortDate, ShortDateFormatting,
    testing::Values(
        FormatCase{"DefaultLeapDay", "m/d/yy", "/", 1996, 2, 29, "2/29/96"},
        FormatCase{"DefaultDecember", "m/d/yy", "/", 2026, 12, 21, "12/21/26"},
        FormatCase{"PaddedWithDots", "dd/mm/yyyy", ".", 2026, 3, 5, "05.03.2026"},
        FormatCase{"IsoWithHyphen", "yyyy/mm/dd", "-", 2026, 3, 5, "2026-03-05"},
        FormatCase{"SeparatorOfSeveralCharacters", "d/m/yy", ". ", 2026, 3, 5, "5. 3. 26"},
        FormatCase{"YearOnePadded", "dd/mm/yyyy", "/", 1, 1, 1, "01/01/0001"},
        FormatCase{"CenturyYear", "m/d/yy", "/", 2000, 1, 9, "1/9/00"},
        FormatCase{"UpperCaseLetters", "M/D/YY", "/", 1996, 2, 29, "2/29/96"},
        FormatCase{"Names", "ddd d mmm yyyy", "/", 1996, 2, 29, "Thu 29 Feb 1996"},
        FormatCase{"LongNames", "dddd, mmmm d", "/", 2026, 12, 21, "Monday, December 21"},
        FormatCase{"QuotedLiterals", "yyyy'y'mm\"m\"dd", "/", 2026, 3, 5, "2026y03m05"},
        FormatCase{"QuotedSlashIsLiteral", "d'/'m", "-", 2026, 3, 5, "5/3"},
        FormatCase{"UnclosedQuoteRunsToTheEnd", "d'x/m", "-", 2026, 3, 5, "5x/m"}),
    tests::RowName());

// The first format and separator go in; the numeric pair is what must come back.
struct NumericCase {
    const char *name;
    const char *format;
    const char *separator;
    const char *numericFormat;
    const char *numericSeparator;
};

class NumericFallback : public testing::TestWithParam<NumericCase> {};

TEST_P(NumericFallback, KeepsTheOrderWithNumbers)
{
    const NumericCase &row = GetParam();
    ShortDateSettings settings;
    settings.shortDate = row.format;
    settings.separator = row.separator;
    const ShortDateSettings numeric = platform::numericShortDate(settings);
    // Format and separator are checked together because the separator can come out of the quoted
    // text: dd'. 'mmm' 'yyyy gives dd/mm/yyyy with a dot. A month name takes the width of the day,
    // so it becomes mm beside dd and m beside d. A weekday beside other fields is dropped, but a
    // format of nothing but a weekday stays as it is.
    EXPECT_EQ(numeric.shortDate, row.numericFormat);
    EXPECT_EQ(numeric.separator, row.numericSeparator);
}

// The formats that glibc locales with names or CJK text translate to.
INSTANTIATE_TEST_SUITE_P(
    ShortDate, NumericFallback,
    testing::Values(NumericCase{"Norwegian", "dd'. 'mmm' 'yyyy", "/", "dd/mm/yyyy", "."},
                    NumericCase{"Philippines", "dddd', 'dd' 'mmmm', 'yyyy", "/", "dd/mm/yyyy", "/"},
                    NumericCase{"UnpaddedDayAndName", "mmmm' 'd', 'yyyy", "/", "m/d/yyyy", "/"},
                    NumericCase{"Japanese", "yyyy'\xE5\xB9\xB4'mm'\xE6\x9C\x88'dd'\xE6\x97\xA5'",
                                "/", "yyyy/mm/dd", "/"},
                    NumericCase{"SeparatorOfTheFormatWins", "dd/mmm/yy", "-", "dd/mm/yy", "-"},
                    NumericCase{"WeekdayOnly", "dddd", "/", "dddd", "/"}),
    tests::RowName());

// Serial 0 stands for no date, so it must give no text, even with default settings.
TEST(ShortDate, NoDateGivesEmptyText)
{
    EXPECT_EQ(platform::formatShortDate(0, ShortDateSettings{}), "");
}

// When `translated` is false, `format` holds the marker the test put in beforehand and `separator`
// is not compared.
struct PosixCase {
    const char *name;
    const char *posix;
    bool translated;
    const char *format;
    const char *separator;
};

class PosixTranslation : public testing::TestWithParam<PosixCase> {};

TEST_P(PosixTranslation, GivesTheNotation)
{
    const PosixCase &row = GetParam();
    ShortDateSettings settings;
    // A marker that no translation yields. A refused format must leave it alone, even one like
    // "%d/%" that fails only after a valid field has been read.
    settings.shortDate = "unchanged";
    // The first punctuation becomes the separator and is written as a slash; a different one later
    // is quoted, so "%d.%m-%Y" gives dd/mm'-'yyyy with a dot. Blanks and letters between fields
    // are quoted too and leave the separator a slash.
    EXPECT_EQ(platform::translatePosixDateFormat(row.posix, settings), row.translated);
    EXPECT_EQ(settings.shortDate, row.format);
    if (row.translated) {
        EXPECT_EQ(settings.separator, row.separator);
    }
}

// Date formats as glibc's locales give them (LC_TIME d_fmt).
INSTANTIATE_TEST_SUITE_P(
    ShortDate, PosixTranslation,
    testing::Values(PosixCase{"UnitedStates", "%m/%d/%Y", true, "mm/dd/yyyy", "/"},
                    PosixCase{"Germany", "%d.%m.%Y", true, "dd/mm/yyyy", "."},
                    PosixCase{"Britain", "%d/%m/%y", true, "dd/mm/yy", "/"},
                    PosixCase{"Sweden", "%Y-%m-%d", true, "yyyy/mm/dd", "-"},
                    PosixCase{"Netherlands", "%d-%m-%y", true, "dd/mm/yy", "-"},
                    PosixCase{"UnpaddedFlags", "%-d.%-m.%Y", true, "d/m/yyyy", "."},
                    PosixCase{"SpacePaddedDay", "%e/%m/%y", true, "d/mm/yy", "/"},
                    PosixCase{"TrailingDot", "%d.%m.%Y.", true, "dd/mm/yyyy/", "."},
                    PosixCase{"Japan", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", true,
                              "yyyy'\xE5\xB9\xB4'mm'\xE6\x9C\x88'dd'\xE6\x97\xA5'", "/"},
                    PosixCase{"MonthName", "%d %b %Y", true, "dd' 'mmm' 'yyyy", "/"},
                    PosixCase{"SecondPunctuationIsQuoted", "%d.%m-%Y", true, "dd/mm'-'yyyy", "."},
                    PosixCase{"LetterLiteralQuoted", "%dd%m", true, "dd'd'mm", "/"},
                    PosixCase{"UnknownConversion", "%x", false, "unchanged", ""},
                    PosixCase{"NoField", "date", false, "unchanged", ""},
                    PosixCase{"DanglingPercent", "%d/%", false, "unchanged", ""}),
    tests::RowName());

} // namespace
