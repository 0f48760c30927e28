// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ShortDate.h"

#include "platform/text/Ascii.h"

#include <cctype>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace platform {
namespace {

std::string zeroPadded(int value, int width)
{
    std::string digits = std::to_string(value);
    if (digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

// Length of the run of letter `c` (any case) starting at `pos`.
std::size_t runLength(std::string_view text, std::size_t pos, char c)
{
    std::size_t end = pos;
    while (end < text.size() && asciiLower(text[end]) == c)
        ++end;
    return end - pos;
}

} // namespace

std::string formatShortDate(TDateTime serial, const ShortDateSettings &settings)
{
    const CivilDate date = splitSerial(serial);
    if (date.year == 0)
        return {};
    const int weekday = weekdayOfSerial(serialFromCivil(date.year, date.month, date.day));
    const std::string_view format = settings.shortDate;
    std::string out;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        const char l = asciiLower(c);
        if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, pos + 1);
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(pos + 1, end - pos - 1));
            pos = end == format.size() ? end : end + 1;
        } else if (c == '/') {
            out += settings.separator;
            ++pos;
        } else if (l == 'd') {
            const std::size_t n = runLength(format, pos, 'd');
            if (n == 1)
                out += std::to_string(date.day);
            else if (n == 2)
                out += zeroPadded(date.day, 2);
            else if (n == 3)
                out += settings.names.shortDays[weekday];
            else
                out += settings.names.longDays[weekday];
            pos += n > 4 ? 4 : n;
        } else if (l == 'm') {
            const std::size_t n = runLength(format, pos, 'm');
            if (n == 1)
                out += std::to_string(date.month);
            else if (n == 2)
                out += zeroPadded(date.month, 2);
            else if (n == 3)
                out += settings.names.shortMonths[date.month - 1];
            else
                out += settings.names.longMonths[date.month - 1];
            pos += n > 4 ? 4 : n;
        } else if (l == 'y') {
            const std::size_t n = runLength(format, pos, 'y');
            // One or two letters give the year in the century, three or more the whole year.
            out += n <= 2 ? zeroPadded(date.year % 100, 2) : zeroPadded(date.year, 4);
            pos += n > 4 ? 4 : n;
        } else {
            out += c;
            ++pos;
        }
    }
    return out;
}

bool translatePosixDateFormat(std::string_view posixFormat, ShortDateSettings &out)
{
    std::string format;
    std::string separator;
    bool hasField = false;
    std::string literal;  // pending literal text between fields

    auto flushLiteral = [&] {
        if (literal.empty())
            return;
        // A single punctuation character between fields is the date separator; the first one
        // met decides which character that is.
        if (literal.size() == 1 && std::ispunct(static_cast<unsigned char>(literal[0]))
            && literal[0] != '\'' && literal[0] != '"'
            && (separator.empty() || separator == literal)) {
            separator = literal;
            format += '/';
        } else {
            const char quote = literal.find('\'') == std::string::npos ? '\'' : '"';
            if (literal.find(quote) != std::string::npos)
                return;  // holds both quotes: left pending, which the caller refuses
            format += quote;
            format += literal;
            format += quote;
        }
        literal.clear();
    };

    for (std::size_t i = 0; i < posixFormat.size(); ++i) {
        const char c = posixFormat[i];
        if (c != '%') {
            literal += c;
            continue;
        }
        if (++i >= posixFormat.size())
            return false;
        char conv = posixFormat[i];
        bool unpadded = false;
        // Flags and modifiers of glibc: "-" drops padding, "_" and "0" pad, "E" and "O" pick
        // alternative numerals that the notation cannot express, so they are read as plain.
        while ((conv == '-' || conv == '_' || conv == '0' || conv == 'E' || conv == 'O')
               && i + 1 < posixFormat.size()) {
            unpadded = unpadded || conv == '-';
            conv = posixFormat[++i];
        }
        const char *field = nullptr;
        switch (conv) {
        case 'd': field = unpadded ? "d" : "dd"; break;
        case 'e': field = "d"; break;
        case 'm': field = unpadded ? "m" : "mm"; break;
        case 'y': field = "yy"; break;
        case 'Y': field = "yyyy"; break;
        case 'b': case 'h': field = "mmm"; break;
        case 'B': field = "mmmm"; break;
        case 'a': field = "ddd"; break;
        case 'A': field = "dddd"; break;
        case '%': literal += '%'; continue;
        default: return false;
        }
        flushLiteral();
        if (!literal.empty())
            return false;  // literal text that no quote can hold
        format += field;
        hasField = true;
    }
    flushLiteral();
    if (!literal.empty() || !hasField)
        return false;
    out.shortDate = format;
    out.separator = separator.empty() ? "/" : separator;
    return true;
}

ShortDateSettings userShortDateSettings()
{
    ShortDateSettings settings;
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return settings;
    const char *localeName = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), loc);
    const bool isPosix = localeName == nullptr || std::strcmp(localeName, "C") == 0
        || std::strcmp(localeName, "POSIX") == 0 || std::strncmp(localeName, "C.", 2) == 0;
    if (!isPosix && translatePosixDateFormat(nl_langinfo_l(D_FMT, loc), settings)) {
        for (int m = 0; m < 12; ++m) {
            settings.names.shortMonths[m] = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + m), loc);
            settings.names.longMonths[m] = nl_langinfo_l(static_cast<nl_item>(MON_1 + m), loc);
        }
        for (int d = 0; d < 7; ++d) {
            settings.names.shortDays[d] = nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + d), loc);
            settings.names.longDays[d] = nl_langinfo_l(static_cast<nl_item>(DAY_1 + d), loc);
        }
    }
    freelocale(loc);
    return settings;
}

} // namespace platform
