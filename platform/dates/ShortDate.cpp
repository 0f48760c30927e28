// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ShortDate.h"

#include "platform/text/Ascii.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Writes date serials as text by a short date format, and derives such formats from others.
// formatShortDate and numericShortDate both read a format through tokenize, so they agree on what
// is a field, a separator or literal text. translatePosixDateFormat works the other way and builds
// a format string that tokenize can read, with the separator character kept beside it.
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
    // Only the text is folded, so `c` must be given in lower case.
    while (end < text.size() && asciiLower(text[end]) == c)
        ++end;
    return end - pos;
}

// One piece of a format: a field with its letter and count (1..4), the separator "/", or text
// that stands for itself.
struct Token {
    enum Kind { Text, Separator, Day, Month, Year } kind = Text;
    int letters = 0;       // [1, 4] for a field
    // A view into the format given to tokenize, so that string must outlive the token.
    std::string_view text; // for Text
    bool isField() const { return kind == Day || kind == Month || kind == Year; }
    // The letter d has two meanings: one or two give the day's number, three or four the weekday's
    // name.
    bool isWeekday() const { return kind == Day && letters >= 3; }
};

// Cuts the format into pieces from left to right; each branch moves `pos` on by at least one, so
// the loop ends for any input.
std::vector<Token> tokenize(std::string_view format)
{
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        const char l = asciiLower(c);
        if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, pos + 1);
            // A quote that is never closed takes the rest of the format as literal text. There is
            // no escape: a quote inside a literal needs the other kind around it.
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            tokens.push_back({Token::Text, 0, format.substr(pos + 1, end - pos - 1)});
            pos = end == format.size() ? end : end + 1;
        } else if (c == '/') {
            tokens.push_back({Token::Separator, 0, {}});
            ++pos;
        } else if (l == 'd' || l == 'm' || l == 'y') {
            // A longer run is split, so "ddddd" gives "dddd" and then "d".
            const std::size_t n = std::min<std::size_t>(runLength(format, pos, l), 4);
            const Token::Kind kind = l == 'd' ? Token::Day : l == 'm' ? Token::Month : Token::Year;
            tokens.push_back({kind, static_cast<int>(n), {}});
            pos += n;
        } else {
            tokens.push_back({Token::Text, 0, format.substr(pos, 1)});
            ++pos;
        }
    }
    return tokens;
}

} // namespace

std::string formatShortDate(TDateTime serial, const ShortDateSettings &settings)
{
    const CivilDate date = splitSerial(serial);
    // No valid date has year 0, so this is how splitSerial tells of a serial out of range.
    if (date.year == 0)
        return {};
    // The serial is built again from the date so that the weekday follows splitSerial's rounding.
    // A value a hair below 2 splits as 2 January, while cutting off its fraction would give the
    // weekday of the 1st.
    const int weekday = weekdayOfSerial(serialFromCivil(date.year, date.month, date.day));
    std::string out;
    for (const Token &token : tokenize(settings.shortDate)) {
        switch (token.kind) {
        case Token::Text:
            out.append(token.text);
            break;
        case Token::Separator:
            out += settings.separator;
            break;
        case Token::Day:
            if (token.letters == 1)
                out += std::to_string(date.day);
            else if (token.letters == 2)
                out += zeroPadded(date.day, 2);
            else if (token.letters == 3)
                out += settings.names.shortDays[weekday];
            else
                out += settings.names.longDays[weekday];
            break;
        case Token::Month:
            if (token.letters == 1)
                out += std::to_string(date.month);
            else if (token.letters == 2)
                out += zeroPadded(date.month, 2);
            else if (token.letters == 3)
                out += settings.names.shortMonths[date.month - 1];
            else
                out += settings.names.longMonths[date.month - 1];
            break;
        case Token::Year:
            // One or two letters give the year in the century, three or more the whole year.
            out += token.letters <= 2 ? zeroPadded(date.year % 100, 2) : zeroPadded(date.year, 4);
            break;
        }
    }
    return out;
}

ShortDateSettings numericShortDate(const ShortDateSettings &settings)
{
    const std::vector<Token> tokens = tokenize(settings.shortDate);
    std::vector<Token> fields;
    for (const Token &token : tokens) {
        // Weekdays are left out here and in the count below; the two tests must agree, or
        // `between` would be wrong.
        if (token.isField() && !token.isWeekday())
            fields.push_back(token);
    }
    if (fields.empty())
        return settings;

    // The separator the format has, else the first date punctuation between its numeric fields.
    std::string separator;
    bool between = false;
    int fieldsSeen = 0;
    for (const Token &token : tokens) {
        // A "/" in the format wins even over punctuation found in earlier text, so this does not
        // ask whether the separator is still empty.
        if (token.kind == Token::Separator) {
            separator = settings.separator;
            break;
        }
        if (token.isField() && !token.isWeekday())
            ++fieldsSeen;
        // True after the first numeric field and before the last. In "ddd' 'dd'. 'mmmm' 'yyyy" the
        // weekday does not count, "dd" makes it 1 of 3, and ". " then gives "."; text after the
        // year would be ignored.
        between = fieldsSeen > 0 && fieldsSeen < static_cast<int>(fields.size());
        if (between && token.kind == Token::Text && separator.empty()) {
            const std::size_t at = token.text.find_first_of(".-/");
            if (at != std::string_view::npos)
                separator = token.text.substr(at, 1);
        }
    }
    if (separator.empty())
        separator = "/";

    // A month name has no digit count of its own, so it borrows the day's: "d mmmm yyyy" becomes
    // "d/m/yyyy", and "dd mmmm yyyy" becomes "dd/mm/yyyy".
    const bool paddedDay = std::any_of(fields.begin(), fields.end(), [](const Token &field) {
        return field.kind == Token::Day && field.letters == 2;
    });
    ShortDateSettings numeric = settings;
    numeric.shortDate.clear();
    for (const Token &field : fields) {
        if (!numeric.shortDate.empty())
            numeric.shortDate += '/';
        const char letter = field.kind == Token::Day ? 'd' : field.kind == Token::Month ? 'm' : 'y';
        const int letters =
            field.kind == Token::Month && field.letters >= 3 ? (paddedDay ? 2 : 1) : field.letters;
        numeric.shortDate.append(static_cast<std::size_t>(letters), letter);
    }
    // The new format joins its fields with "/", and formatShortDate puts this character in its
    // place.
    numeric.separator = separator;
    return numeric;
}

// Gathers text in `literal` until a conversion comes, then writes that text and the field. "%a %d.
// %B %Y" gives "ddd' 'dd'. 'mmmm' 'yyyy": a space is no punctuation and ". " is two characters, so
// both are quoted and the separator falls back to "/".
bool translatePosixDateFormat(std::string_view posixFormat, ShortDateSettings &out)
{
    std::string format;
    std::string separator;
    bool hasField = false;
    std::string literal; // pending literal text between fields

    auto flushLiteral = [&] {
        if (literal.empty())
            return;
        // A single punctuation character between fields is the date separator; the first one
        // met decides which character that is.
        if (literal.size() == 1 && std::ispunct(static_cast<unsigned char>(literal[0]))
            && literal[0] != '\'' && literal[0] != '"'
            && (separator.empty() || separator == literal)) {
            // Punctuation that differs from the first is quoted instead: "%d.%m-%Y" gives
            // "dd/mm'-'yyyy" with ".". The test does not look at position, so a closing "." after
            // the year becomes a "/" too.
            separator = literal;
            format += '/';
        } else {
            // The notation has no escape, so text with a single quote in it goes into double
            // quotes.
            const char quote = literal.find('\'') == std::string::npos ? '\'' : '"';
            if (literal.find(quote) != std::string::npos)
                return; // holds both quotes: left pending, which the caller refuses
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
        // A "%" with nothing after it is refused.
        if (++i >= posixFormat.size())
            return false;
        char conv = posixFormat[i];
        bool unpadded = false;
        // Flags and modifiers of glibc: "-" drops padding, "_" and "0" pad, "E" and "O" pick
        // alternative numerals that the notation cannot express, so they are read as plain.
        while ((conv == '-' || conv == '_' || conv == '0' || conv == 'E' || conv == 'O')
               && i + 1 < posixFormat.size()) {
            unpadded = unpadded || conv == '-';
            // For "%-d" this steps from "-" to "d" with `unpadded` set. A flag that ends the text
            // stays in `conv` and is refused by the switch.
            conv = posixFormat[++i];
        }
        const char *field = nullptr;
        switch (conv) {
        case 'd':
            field = unpadded ? "d" : "dd";
            break;
        case 'e':
            // POSIX pads this day with a space, which the notation cannot express, so it becomes
            // the plain number.
            field = "d";
            break;
        case 'm':
            field = unpadded ? "m" : "mm";
            break;
        case 'y':
            field = "yy";
            break;
        case 'Y':
            field = "yyyy";
            break;
        case 'b':
        case 'h':
            field = "mmm";
            break;
        case 'B':
            field = "mmmm";
            break;
        case 'a':
            field = "ddd";
            break;
        case 'A':
            field = "dddd";
            break;
        case '%':
            literal += '%';
            // Goes on with the outer loop, past the flush below, so the percent sign joins the
            // text around it.
            continue;
        default:
            // One unknown conversion refuses the whole format, rather than giving a date with a
            // part left out.
            return false;
        }
        // Text gathered so far stands before this field, so it must be written first.
        flushLiteral();
        if (!literal.empty())
            return false; // literal text that no quote can hold
        format += field;
        hasField = true;
    }
    // Writes the text after the last field, which no later conversion would flush.
    flushLiteral();
    if (!literal.empty() || !hasField)
        return false;
    // `out` is first written here, after the last possible refusal, so a failed call leaves it as
    // it was. Its names are not touched.
    out.shortDate = format;
    out.separator = separator.empty() ? "/" : separator;
    return true;
}

} // namespace platform
