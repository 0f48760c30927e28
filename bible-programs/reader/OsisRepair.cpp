// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "OsisRepair.h"

#include <stringmgr.h>
#include <swbuf.h>
#include <swmodule.h>
#include <utilstr.h>
#include <utilxml.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace reader {

namespace {

// Whatever form a divine name has in the entry, OSIS tag or USFM mark, it goes out between these
// two tags, so attributes on the original tag are not kept.
constexpr std::string_view DivineNameStart = "<divineName>";
constexpr std::string_view DivineNameEnd = "</divineName>";

// The length of the USFM divine-name mark at `at`, 0 if there is none; `start` tells which.
std::size_t usfmMark(std::string_view text, std::size_t at, bool &start)
{
    // A start mark includes the space after it, which is dropped with the mark, while an end mark
    // has an asterisk there. That one character tells `\nd ` from `\nd*`.
    for (const std::string_view mark : {"\\nd ", "\\+nd "}) {
        if (text.substr(at, mark.size()) == mark) {
            start = true;
            return mark.size();
        }
    }
    for (const std::string_view mark : {"\\nd*", "\\+nd*"}) {
        if (text.substr(at, mark.size()) == mark) {
            start = false;
            return mark.size();
        }
    }
    return 0;
}

// Appends `words` in capitals, as the library's plain text has a divine name: a word's ending
// after an apostrophe ("LORD's") stays as it is.
void appendCapitalWords(sword::SWBuf &out, std::string_view words)
{
    while (!words.empty()) {
        const std::size_t straight = words.find('\'');
        const std::size_t curly = words.find("\u2019");
        // npos is the largest value of its type, so the minimum is the nearer apostrophe, or npos
        // when there is neither.
        const std::size_t apostrophe = std::min(straight, curly);
        // The run is a copy, so the capitals are written into it and not into the entry that
        // `words` points to.
        sword::SWBuf run(words.substr(0, apostrophe).data(), words.substr(0, apostrophe).size());
        sword::StringMgr::getSystemStringMgr()->upperUTF8(run.getRawData(),
                                                          static_cast<unsigned>(run.size()));
        out.append(run.c_str());
        if (apostrophe == std::string_view::npos)
            return;
        // The ending runs to the next white space and is copied unchanged, then the loop goes on
        // in capitals: "Lord's house" becomes "LORD", "'s" and " HOUSE".
        const std::size_t wordEnd =
            std::min(words.find_first_of(" \t\n", apostrophe), words.size());
        out.append(words.data() + apostrophe, static_cast<long>(wordEnd - apostrophe));
        words.remove_prefix(wordEnd);
    }
}

// Appends `words` in capitals, its entities (`&amp;`) as they are.
void appendCapitals(sword::SWBuf &out, std::string_view words)
{
    while (!words.empty()) {
        // Capitals would break an entity, as `&amp;` would become `&AMP;`. An ampersand with no
        // semicolon after it makes all that is left go out unchanged.
        const std::size_t entity = words.find('&');
        appendCapitalWords(out, words.substr(0, entity));
        if (entity == std::string_view::npos)
            return;
        const std::size_t end = words.find(';', entity);
        const std::size_t length =
            end == std::string_view::npos ? words.size() - entity : end + 1 - entity;
        out.append(words.data() + entity, static_cast<long>(length));
        words.remove_prefix(entity + length);
    }
}

} // namespace

// Rewrites the entry in one pass from `text` to `out`. Three depths steer it: inside a note
// nothing is put out, and text is put in capitals only while a divine name and added words are
// both open.
char OsisRepair::processText(sword::SWBuf &text, const sword::SWKey *, const sword::SWModule *)
{
    // This view points into the buffer of `text`, which must therefore stay untouched until the
    // loop is done.
    const std::string_view in(text.c_str(), text.length());
    sword::SWBuf out;
    out.setSize(0);
    int openNames = 0;
    const auto openName = [&] {
        out.append(DivineNameStart.data(), static_cast<long>(DivineNameStart.size()));
        ++openNames;
    };
    const auto closeName = [&] {
        // An end with nothing open would hide the rest of the entry.
        if (openNames == 0)
            return;
        out.append(DivineNameEnd.data(), static_cast<long>(DivineNameEnd.size()));
        --openNames;
    };
    int openNotes = 0;
    int openAdded = 0;
    std::size_t at = 0;
    while (at < in.size()) {
        const char c = in[at];
        // Text in a note is skipped up to the next tag, and not further, since that tag may be the
        // one that ends the note.
        if (openNotes > 0 && c != '<') {
            at = std::min(in.find('<', at), in.size());
            continue;
        }
        if (c == '\\') {
            bool start = false;
            // A backslash that begins no known mark falls through to the plain text below and is
            // kept.
            if (const std::size_t length = usfmMark(in, at, start)) {
                start ? openName() : closeName();
                at += length;
                continue;
            }
        } else if (c == '<') {
            const std::size_t end = in.find('>', at);
            // A tag that is never closed can't be parsed, so the rest of the entry is copied as it
            // stands.
            if (end == std::string_view::npos) {
                out.append(in.data() + at, static_cast<long>(in.size() - at));
                break;
            }
            // XMLTag takes a C string, so the tag is copied out of the view first. `at` moves past
            // the tag before any of the branches below can continue the loop.
            const sword::SWBuf raw(in.data() + at, end + 1 - at);
            at = end + 1;
            sword::XMLTag tag(raw.c_str());
            const char *name = tag.getName();
            // Notes go whole, with what the marks of a name in them say.
            if (std::strcmp(name, "note") == 0 && !tag.isEmpty()) {
                // Notes are counted as a depth, so that a note within a note doesn't end the outer
                // one. An end tag with no note open is dropped and leaves the depth at 0.
                openNotes += tag.isEndTag() ? (openNotes > 0 ? -1 : 0) : 1;
                continue;
            }
            if (openNotes > 0)
                continue;
            // Only the depth is kept here; the tag itself goes on to the output below.
            if (std::strcmp(name, "transChange") == 0 && !tag.isEmpty())
                openAdded += tag.isEndTag() ? (openAdded > 0 ? -1 : 0) : 1;
            if (std::strcmp(name, "divineName") == 0 && !tag.isEmpty()) {
                tag.isEndTag() ? closeName() : openName();
                continue;
            }
            // Setting an attribute to null removes it, so the word keeps its tag without its lemma
            // and morphology. Other tags are put out from `raw`, exactly as the module wrote them.
            if (std::strcmp(name, "w") == 0 && !tag.isEndTag()
                && (tag.getAttribute("lemma") || tag.getAttribute("morph"))) {
                tag.setAttribute("lemma", nullptr);
                tag.setAttribute("morph", nullptr);
                out.append(tag.toString());
                continue;
            }
            out.append(raw);
            continue;
        }
        // A divine name in added words is in capitals, as the plain text has it: some modules
        // write it in small letters there.
        const std::size_t next = std::min(in.find_first_of("<\\", at + 1), in.size());
        if (openNames > 0 && openAdded > 0)
            appendCapitals(out, in.substr(at, next - at));
        else
            out.append(in.data() + at, static_cast<long>(next - at));
        at = next;
    }
    // A name still open at the end of the entry is closed here, to keep the tags balanced.
    // closeName lowers the count each time, which ends the loop.
    while (openNames > 0)
        closeName();
    text = out;
    return 0;
}

RepairingFilterMgr::RepairingFilterMgr(char outputMarkup)
    : sword::MarkupFilterMgr(outputMarkup)
{
}

void RepairingFilterMgr::addRenderFilters(sword::SWModule *module, sword::ConfigEntMap &section)
{
    const auto sourceType = section.find("SourceType");
    // The comparison ignores case, and a module whose configuration has no SourceType is left
    // without the repair.
    if (sourceType != section.end() && sword::stricmp(sourceType->second.c_str(), "OSIS") == 0)
        module->addRenderFilter(&m_repair);
    // Render filters run in the order they are added, so the repair must come before the library's
    // own, which then read the repaired markup. All OSIS modules share the one `m_repair`, which
    // keeps no state between entries in processText.
    sword::MarkupFilterMgr::addRenderFilters(module, section);
}

} // namespace reader
