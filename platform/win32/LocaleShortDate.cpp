// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The short date settings as Windows gives them: the user's format and names of the locale.

#include "platform/dates/ShortDate.h"
#include "platform/win32/LocaleDateFormat.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {
namespace {

// A field of the classic notation, quoted where the text could be read as one.
void appendLiteral(std::string &out, std::wstring_view text)
{
    if (text.empty())
        return;
    const std::string bytes = narrow(text);
    const bool plain = bytes.size() == 1 && bytes.find_first_of("dDmMyY'\"") == std::string::npos;
    if (plain) {
        out += bytes;
    } else if (bytes.find('\'') == std::string::npos) {
        out += '\'' + bytes + '\'';
    } else {
        out += '"' + bytes + '"';
    }
}

std::string localeText(const wchar_t *locale, LCTYPE type)
{
    wchar_t buffer[128];
    const int length = GetLocaleInfoEx(locale, type, buffer, static_cast<int>(std::size(buffer)));
    return length > 1 ? narrow(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)))
                      : std::string();
}

} // namespace

bool translateLocaleDateFormat(std::wstring_view format, ShortDateSettings &out)
{
    std::string classic;
    bool hasField = false;
    std::wstring literal;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const wchar_t c = format[pos];
        if (c == L'\'' && pos + 1 < format.size() && format[pos + 1] == L'\'') {
            literal += L'\'';
            pos += 2;
            continue;
        }
        if (c == L'\'') {
            // Quoted text up to the next lone quote; two quotes in a row are one.
            ++pos;
            while (pos < format.size()) {
                if (format[pos] == L'\'') {
                    if (pos + 1 < format.size() && format[pos + 1] == L'\'') {
                        literal += L'\'';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                literal += format[pos++];
            }
            continue;
        }
        const wchar_t lower = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
        if (lower == L'd' || lower == L'm' || lower == L'y' || lower == L'g') {
            std::size_t end = pos;
            while (end < format.size() && (format[end] | 0x20) == lower)
                ++end;
            std::size_t letters = end - pos;
            pos = end;
            if (lower == L'g')
                continue; // no era in the classic notation
            if (lower == L'y')
                letters = letters <= 2 ? 2 : 4;
            letters = std::min<std::size_t>(letters, 4);
            appendLiteral(classic, literal);
            literal.clear();
            classic.append(letters, static_cast<char>(lower));
            hasField = true;
            continue;
        }
        literal += c;
        ++pos;
    }
    if (!hasField)
        return false;
    appendLiteral(classic, literal);
    // What stood beside a left-out era.
    const std::size_t first = classic.find_first_not_of(' ');
    classic = classic.substr(first, classic.find_last_not_of(' ') - first + 1);
    out.shortDate = classic;
    out.separator = "/";
    return true;
}

ShortDateSettings userShortDateSettings()
{
    return shortDateSettingsOf("");
}

ShortDateSettings shortDateSettingsOf(const char *localeName)
{
    ShortDateSettings settings;
    const std::wstring name = widen(localeName);
    // LOCALE_NAME_USER_DEFAULT: the user's own choices, as the control panel shows them.
    const wchar_t *locale = name.empty() ? nullptr : name.c_str();
    wchar_t format[96];
    const int length =
        GetLocaleInfoEx(locale, LOCALE_SSHORTDATE, format, static_cast<int>(std::size(format)));
    if (length <= 1
        || !translateLocaleDateFormat(
            std::wstring_view(format, static_cast<std::size_t>(length - 1)), settings))
        return settings;
    for (LCTYPE m = 0; m < 12; ++m) {
        settings.names.shortMonths[m] = localeText(locale, LOCALE_SABBREVMONTHNAME1 + m);
        settings.names.longMonths[m] = localeText(locale, LOCALE_SMONTHNAME1 + m);
    }
    // The system counts the days from Monday, the names from Sunday.
    for (LCTYPE d = 0; d < 7; ++d) {
        const LCTYPE day = (d + 6) % 7;
        settings.names.shortDays[d] = localeText(locale, LOCALE_SABBREVDAYNAME1 + day);
        settings.names.longDays[d] = localeText(locale, LOCALE_SDAYNAME1 + day);
    }
    return settings;
}

} // namespace platform
