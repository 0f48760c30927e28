// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Arbitrary bytes as a settings file: reading must not fail, a write must store what it was
// given and change nothing else, and integers must read as a simple reference reads them.

#include "platform/profile/IniText.h"
#include "platform/profile/ProfileInteger.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

// Names and values to write, in the corpus's letter cases and some that must be refused.
constexpr std::array<std::string_view, 8> Sections{"Pelarin",   "pelarin", "Other", "",
                                                   " Pelarin ", "a;b",     "P]",    "x\ny"};
constexpr std::array<std::string_view, 8> Keys{"Left",      "LEFT", "Top", "OnTop",
                                               "Directory", "",     "a=b", ";k"};
constexpr std::array<std::string_view, 8> Values{
    "100", "", " C:\\Bible\\ ", "a=b ; c", "\"quoted\"", " '1' ", "\"", "say \"hi\""};

// Blanks of a settings line: space, tab and Ctrl-Z.
constexpr std::string_view Blanks = " \t\x1a";

std::string_view trimBlanks(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(Blanks);
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(Blanks) - b + 1);
}

bool sameName(std::string_view a, std::string_view b)
{
    a = trimBlanks(a);
    b = trimBlanks(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

struct Line {
    std::string_view content;
    std::string_view lineBreak; // "", "\n", "\r\n" or "\r"
    bool operator==(const Line &) const = default;
};

// The lines of a text after its byte order mark: they end at LF, CRLF or a lone CR.
std::vector<Line> splitLines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        std::size_t next = end;
        if (next < text.size())
            next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
        lines.push_back({text.substr(start, end - start), text.substr(end, next - end)});
        start = next;
    }
    return lines;
}

// An integer as the stored-integer rules say, by other means than parseProfileInteger.
std::optional<std::int32_t> referenceInteger(std::string_view original)
{
    std::string t(original);
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t.replace(0, 2, "$");
    std::string_view s(t);
    s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    const bool hex = !s.empty() && s[0] == '$';
    if (hex)
        s.remove_prefix(1);
    if (s.empty()
        || s.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789")
            != std::string_view::npos)
        return std::nullopt;
    s.remove_prefix(std::min(s.find_first_not_of('0'), s.size() - 1));
    if (s.size() > (hex ? 8u : 10u))
        return std::nullopt;
    std::uint64_t magnitude = 0;
    std::from_chars(s.data(), s.data() + s.size(), magnitude, hex ? 16 : 10);
    if (hex) {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? ~bits + 1u : bits);
    }
    const std::int64_t v =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

void checkInteger(std::string_view text)
{
    check(platform::parseProfileInteger(text) == referenceInteger(text),
          "integer reads as the reference reads it");
}

// A write replaces one line by the same line with another value, gives a bare key line of
// the key "=" and the value, or adds one to three lines (a key line; or a blank line, a
// header and a key line), where the text's last line may gain the line break it lacked.
// Every other line stays, with its line break.
void checkOnlyEntryChanged(std::string_view before, std::string_view after, bool replaced,
                           std::string_view key)
{
    check(before.starts_with("\xEF\xBB\xBF") == after.starts_with("\xEF\xBB\xBF"),
          "byte order mark kept");
    const std::vector<Line> a = splitLines(before);
    const std::vector<Line> b = splitLines(after);
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < std::min(a.size(), b.size()) - prefix
           && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const std::size_t changed = a.size() - prefix - suffix; // lines of `before` not kept
    if (replaced) {
        check(a.size() == b.size(), "a replacement keeps the number of lines");
        check(changed <= 1, "a replacement changes one line");
        if (changed == 1)
            check(a[prefix].lineBreak == b[prefix].lineBreak, "a replacement keeps the line break");
        return;
    }
    if (a.size() == b.size()) {
        check(changed == 1, "a bare key that gains a value is one changed line");
        const Line &bare = a[prefix];
        check(bare.content.find('=') == std::string_view::npos && sameName(bare.content, key),
              "only a bare line of the key gains a value");
        const std::string_view name =
            bare.content.substr(0, bare.content.find_last_not_of(Blanks) + 1);
        check(b[prefix].lineBreak == bare.lineBreak && b[prefix].content.starts_with(name)
                  && b[prefix].content.substr(name.size()).starts_with('='),
              "a bare key keeps its name and line break, and gains \"=\" after it");
        return;
    }
    const std::size_t added = b.size() - a.size();
    check(b.size() > a.size() && added <= 3, "an addition adds one to three lines");
    check(changed <= 1, "an addition changes no line but the last");
    if (changed == 1) {
        check(prefix == a.size() - 1, "only the last line may change");
        check(a[prefix].lineBreak.empty() && !b[prefix].lineBreak.empty()
                  && a[prefix].content == b[prefix].content,
              "the last line only gains a line break");
    }
}

void checkWrite(std::string_view text, std::uint8_t choice, std::uint8_t other)
{
    const std::string_view section = Sections[choice & 7];
    const std::string_view key = Keys[(choice >> 3) & 7];
    const std::string_view value = Values[((choice >> 6) & 3) | ((other >> 4) & 4)];
    const std::string after = platform::writeValue(text, section, key, value);
    if (!platform::isWritableEntry(section, key, value)) {
        check(after == text, "a refused write changes nothing");
        return;
    }
    if (const auto old = platform::readValue(text, section, key))
        checkInteger(*old);
    check(platform::readValue(after, section, key) == std::string(trimBlanks(value)),
          "the value written reads back");
    check(platform::writeValue(after, section, key, value) == after,
          "writing twice is writing once");
    checkOnlyEntryChanged(text, after, platform::readValue(text, section, key).has_value(), key);

    const std::string_view otherSection = Sections[other & 7];
    const std::string_view otherKey = Keys[(other >> 3) & 7];
    if (!(sameName(section, otherSection) && sameName(key, otherKey)))
        check(platform::readValue(after, otherSection, otherKey)
                  == platform::readValue(text, otherSection, otherKey),
              "other entries read as before");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    // Integers: the first line alone, where a mutated number is likely to sit.
    checkInteger(input.substr(0, input.find_first_of("\r\n")));
    if (size >= 4) {
        std::int32_t value;
        std::memcpy(&value, data, sizeof value);
        check(platform::parseProfileInteger(platform::formatProfileInteger(value)) == value,
              "a formatted integer reads back");
    }

    // The last two bytes choose what to write; the rest is the file.
    if (size < 2)
        return 0;
    const std::string_view text = input.substr(0, size - 2);
    checkWrite(text, data[size - 2], data[size - 1]);
    return 0;
}
