// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The settings-file text engine: looks up and edits entries of an INI text held in memory.
// Plain C++, no Qt, no files; any bytes are accepted and nothing is assumed about encoding.
//
// How a text is read:
// - Lines end at LF, CRLF or a lone CR. A UTF-8 byte order mark before the first line is not
//   part of that line.
// - Blanks (spaces, tabs and Ctrl-Z, 0x1A, the old end-of-file mark) at the start and end of a
//   line are ignored.
// - A line that starts with "[" and holds a "]" is a section header; the name is what lies
//   between "[" and the last "]", without blanks around it. Text after that "]" is ignored,
//   so "[Pelarin] ; window" names the section "Pelarin", and "[Pelarin]]" names "Pelarin]".
// - A line that starts with ";" or "#" is a comment.
// - Any other line with a "=" is a key line: the key is the text before the first "=", the
//   value the text after it, both without the blanks around them. A line whose key would be
//   empty ("=1") is no key line.
// - Any other line that is not blank is a bare key line: the whole line, without the blanks
//   around it, is a key that has no value. Reading it gives nothing; writing it gives it one.
// - Everything else (blank lines, text before the first section) is kept but has no meaning.
// - Section and key names match regardless of ASCII letter case. When a section appears
//   more than once, only its first occurrence counts, for reading and for writing; within it,
//   the first line of a key counts, bare or not.
// - One pair of the same quote, " or ', around a value is not part of it: Left="120" reads
//   120, and Left="" reads empty. Quotes inside a value, or a lone quote, are kept.

namespace platform {

// The value of `key` in `section`, or nullopt when the section or the key is not there.
// Blanks around the section and key given are ignored, as they are in the text.
std::optional<std::string> readValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// True when writeValue can store the entry so that readValue finds it again: the section
// name holds no "]" and no line break; the key, without blanks around it, is not empty,
// holds no "=" and no line break, and does not start with "[", ";" or "#"; the value holds
// no line break and, without blanks around it, is not enclosed in a pair of the same quote
// (it would read back without them: values are written as they are, never quoted).
bool isWritableEntry(std::string_view section, std::string_view key, std::string_view value);

// The text with `key` in `section` set to `value`, without the blanks around it, as a read
// would give it. Every byte outside the changed value or the added lines stays as it was.
// - A key that is there gets its value replaced in place; the key keeps its spelling and the
//   blanks around "=" and at the line end stay. A bare key gets "=" and the value right after
//   its name.
// - A key that is not there is added after the last key line of its section that has a "="
//   (right after the header when the section has none), so comments and blank lines ahead of
//   the next section stay where they are.
// - A section that is not there is added at the end of the text, after a blank line unless
//   the text is empty or already ends with a blank line.
// Added lines end as the line before them does (LF, CRLF or CR); after a last line without
// a line break, as the text's first line does, and with LF when the text has no line break
// at all. A text that ends without a line break still does afterwards; an empty one gets
// lines that end in a line break.
// When isWritableEntry(section, key, value) is false, the text comes back unchanged.
std::string writeValue(std::string_view text, std::string_view section, std::string_view key,
                       std::string_view value);

// The first `maxBytes` bytes of `text`, one to three bytes fewer when the cut would split a
// UTF-8 sequence. Text that is no UTF-8 at the cut is cut at `maxBytes`.
std::string_view cutText(std::string_view text, std::size_t maxBytes);

} // namespace platform
