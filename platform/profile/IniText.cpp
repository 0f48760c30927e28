// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "IniText.h"

#include "platform/text/Ascii.h"

namespace platform {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Files that passed through DOS tools may end in Ctrl-Z, the old end-of-file mark; it is
// taken as a blank, so that "OnTop=1" followed by it still reads 1.
constexpr char CtrlZ = '\x1A';

bool isLineBlank(char c)
{
    return isBlank(c) || c == CtrlZ;
}

std::string_view trimBlanks(std::string_view s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isLineBlank(s[b]))
        ++b;
    while (e > b && isLineBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// One pair of the same quote, " or ', around a value is not part of it.
std::string_view unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// One line of the text, by offsets into it: the content is [begin, end), its line break
// [end, next). The last line may have no line break (end == next).
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

// Walks the lines of a text. A text of n bytes has at most n + 1 lines, and each step costs
// the length of its line, so a whole walk is linear.
class LineWalker {
public:
    explicit LineWalker(std::string_view text)
        : m_text(text)
    {
        if (m_text.starts_with(ByteOrderMark))
            m_pos = ByteOrderMark.size();
    }

    bool next(Line &line)
    {
        if (m_done)
            return false;
        line.begin = m_pos;
        const std::size_t brk = m_text.find_first_of("\r\n", m_pos);
        if (brk == std::string_view::npos) {
            line.end = line.next = m_text.size();
            m_done = true;
            return true;
        }
        line.end = brk;
        line.next = brk + 1;
        if (m_text[brk] == '\r' && line.next < m_text.size() && m_text[line.next] == '\n')
            ++line.next;
        m_pos = line.next;
        // A final line break ends the last line; there is no empty line after it.
        if (m_pos == m_text.size())
            m_done = true;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_done = false;
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;      // section or key name, without blanks around it
    bool bare = false;          // a key line without "=": the key has no value yet
    std::size_t valueBegin = 0; // key lines: the value, as offsets into the whole text; for a
    std::size_t valueEnd = 0;   // bare key, the empty place right after its name
};

ParsedLine parseLine(std::string_view text, const Line &line)
{
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    const std::string_view trimmed = trimBlanks(content);
    ParsedLine parsed;
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
        return parsed;
    if (trimmed.front() == '[') {
        // The name runs to the last "]": "[Pelarin]]" names "Pelarin]".
        const std::size_t close = trimmed.rfind(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = trimBlanks(trimmed.substr(1, close - 1));
            return parsed;
        }
    }
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos) {
        // A key named alone: it counts as the key's line, without a value.
        parsed.kind = LineKind::Key;
        parsed.name = trimmed;
        parsed.bare = true;
        parsed.valueBegin = parsed.valueEnd =
            line.begin + static_cast<std::size_t>(trimmed.data() - content.data()) + trimmed.size();
        return parsed;
    }
    const std::string_view key = trimBlanks(content.substr(0, eq));
    if (key.empty())
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = key;
    // The value's place in the text, so that a write can replace exactly its bytes. An empty
    // value sits after the blanks that follow "=".
    std::size_t b = eq + 1;
    std::size_t e = content.size();
    while (b < e && isLineBlank(content[b]))
        ++b;
    while (e > b && isLineBlank(content[e - 1]))
        --e;
    parsed.valueBegin = line.begin + b;
    parsed.valueEnd = line.begin + e;
    return parsed;
}

// The line break of a text without a line break to follow: the one that ends its first line,
// LF when it has none.
std::string_view firstLineBreak(std::string_view text)
{
    const std::size_t brk = text.find_first_of("\r\n");
    if (brk == std::string_view::npos || text[brk] == '\n')
        return "\n";
    if (brk + 1 < text.size() && text[brk + 1] == '\n')
        return "\r\n";
    return "\r";
}

// Added lines copy the line break of the line they follow. In a file of mixed line ends that
// is what keeps them apart: a LF written right after a lone CR would join it into one CRLF,
// and a lone CR written before a LF likewise.
std::string_view lineBreakAfter(std::string_view text, const Line &line)
{
    if (line.next > line.end)
        return text.substr(line.end, line.next - line.end);
    return firstLineBreak(text);
}

std::string keyLine(std::string_view key, std::string_view value)
{
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);
    return line;
}

} // namespace

std::optional<std::string> readValue(std::string_view text, std::string_view section,
                                     std::string_view key)
{
    section = trimBlanks(section);
    key = trimBlanks(key);
    LineWalker walker(text);
    Line line;
    bool inSection = false;
    while (walker.next(line)) {
        const ParsedLine parsed = parseLine(text, line);
        if (parsed.kind == LineKind::Section) {
            // The first section of the name is the only one that counts.
            if (inSection)
                return std::nullopt;
            inSection = equalIgnoringAsciiCase(parsed.name, section);
        } else if (parsed.kind == LineKind::Key && inSection
                   && equalIgnoringAsciiCase(parsed.name, key)) {
            if (parsed.bare)
                return std::nullopt;
            return std::string(
                unquote(text.substr(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin)));
        }
    }
    return std::nullopt;
}

bool isWritableEntry(std::string_view section, std::string_view key, std::string_view value)
{
    key = trimBlanks(key);
    if (section.find(']') != std::string_view::npos || hasLineBreak(section))
        return false;
    if (key.empty() || key.find('=') != std::string_view::npos || hasLineBreak(key))
        return false;
    if (key.front() == '[' || key.front() == ';' || key.front() == '#')
        return false;
    // A quoted value would read back without its quotes.
    value = trimBlanks(value);
    return !hasLineBreak(value) && unquote(value) == value;
}

std::string writeValue(std::string_view text, std::string_view section, std::string_view key,
                       std::string_view value)
{
    if (!isWritableEntry(section, key, value))
        return std::string(text);
    section = trimBlanks(section);
    key = trimBlanks(key);
    // Blanks around a value would not read back; kept, they would pile up with every write,
    // since the blanks already around the old value stay.
    value = trimBlanks(value);

    LineWalker walker(text);
    Line line;
    bool inSection = false;
    bool sectionFound = false;
    Line anchor;             // the line that a new key goes after
    Line last;               // the text's last line
    bool lastIsBlank = true; // an empty text counts as ending with a blank line
    while (walker.next(line)) {
        const ParsedLine parsed = parseLine(text, line);
        if (parsed.kind == LineKind::Section) {
            if (inSection)
                break;
            if (equalIgnoringAsciiCase(parsed.name, section)) {
                inSection = sectionFound = true;
                anchor = line;
            }
        } else if (parsed.kind == LineKind::Key && inSection) {
            if (equalIgnoringAsciiCase(parsed.name, key)) {
                std::string out;
                out.reserve(text.size() - (parsed.valueEnd - parsed.valueBegin) + value.size() + 1);
                out.append(text.substr(0, parsed.valueBegin))
                    .append(parsed.bare ? "=" : "")
                    .append(value)
                    .append(text.substr(parsed.valueEnd));
                return out;
            }
            // A bare key does not move the place where new keys go.
            if (!parsed.bare)
                anchor = line;
        }
        last = line;
        lastIsBlank = trimBlanks(text.substr(line.begin, line.end - line.begin)).empty();
    }

    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 16);
    if (sectionFound) {
        const std::string_view brk = lineBreakAfter(text, anchor);
        if (anchor.next > anchor.end) {
            out.append(text.substr(0, anchor.next))
                .append(keyLine(key, value))
                .append(brk)
                .append(text.substr(anchor.next));
        } else {
            // The anchor is the last line and has no line break; the text keeps ending
            // without one.
            out.append(text).append(brk).append(keyLine(key, value));
        }
        return out;
    }

    const std::string_view brk = lineBreakAfter(text, last);
    const bool empty = text.size() == (text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0);
    const bool endsWithBreak = last.next > last.end;
    out.append(text);
    if (!empty && !endsWithBreak)
        out.append(brk);
    if (!empty && !lastIsBlank)
        out.append(brk);
    out.append("[").append(section).append("]").append(brk).append(keyLine(key, value));
    if (empty || endsWithBreak)
        out.append(brk);
    return out;
}

std::string_view cutText(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto isContinuation = [&](std::size_t i) { return (byteAt(i) & 0xC0) == 0x80; };
    std::size_t cut = maxBytes;
    if (isContinuation(cut)) {
        // Look back at most three bytes for the lead byte of the sequence that the cut splits.
        std::size_t lead = cut;
        while (lead > 0 && cut - lead < 3 && isContinuation(lead - 1))
            --lead;
        if (lead > 0) {
            --lead;
            const unsigned char b = byteAt(lead);
            const std::size_t length = b >= 0xF0 && b <= 0xF7 ? 4
                : b >= 0xE0                                   ? 3
                : b >= 0xC0                                   ? 2
                                                              : 1;
            if (lead + length > cut)
                cut = lead;
        }
    }
    return text.substr(0, cut);
}

} // namespace platform
