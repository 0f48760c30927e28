// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Arbitrary bytes as a reading, as any local program can send one to a bridge: a reading is
// found exactly when every part between ", " is a book alone, a book and a chapter, or a book and
// a range of its chapters, and the chapters found are what the parts name.

#include "reading/Passage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The ways a part can name `span`.
std::vector<std::string> partsNaming(const reading::ChapterSpan &span, int chapters)
{
    const std::string first = std::to_string(span.firstChapter);
    std::vector<std::string> parts{span.book + " " + first + "-"
                                   + std::to_string(span.lastChapter)};
    if (span.firstChapter == span.lastChapter)
        parts.push_back(span.book + " " + first);
    if (span.firstChapter == 1 && span.lastChapter == chapters)
        parts.push_back(span.book);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::vector<reading::ChapterSpan>> spans = reading::chapterSpans(text);
    if (!spans)
        return 0;
    check(!spans->empty(), "a passage names chapters");

    std::string_view rest = text;
    for (std::size_t i = 0; i < spans->size(); ++i) {
        const reading::ChapterSpan &span = (*spans)[i];
        const reading::Book *book = reading::findBook(span.book);
        check(book != nullptr, "a span's book is a book of the canon");
        check(span.osisId == book->osisId, "a span carries its book's OSIS id");
        check(1 <= span.firstChapter && span.firstChapter <= span.lastChapter
                  && span.lastChapter <= book->chapters,
              "a span's chapters lie within its book, in order");

        const std::size_t end = i + 1 < spans->size() ? rest.find(", ") : rest.size();
        check(end != std::string_view::npos, "one part a span");
        const std::string_view part = rest.substr(0, end);
        bool named = false;
        for (const std::string &form : partsNaming(span, book->chapters))
            named = named || part == form;
        check(named, "the part is a way of naming its span");
        rest.remove_prefix(end == rest.size() ? end : end + 2);
    }
    check(rest.empty(), "nothing follows the last part");
    return 0;
}
