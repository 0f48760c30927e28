// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <markupfiltmgr.h>
#include <swfilter.h>

namespace reader {

// Mends the OSIS of an entry before the library's render filters read it, so that they show
// every word and nothing else. Some modules carry the USFM marks of a divine name (`\nd `,
// `\nd*`, and `\+nd ` / `\+nd*` inside notes) where the OSIS tag belongs, or an end tag with no
// start: the library's XHTML filter hides everything after a divine name until its end tag, so
// such a verse lost its ending. The marks become tags, an end tag with nothing open goes, a name
// still open at the end of the entry is closed, and a name in words the translators added is put
// in capitals, as the plain text has it (some modules write it small there). The `lemma` and
// `morph` of every word and every note go too: the reader never shows Strong's numbers,
// morphology or notes, and the library's Strong's filter leaves behind every number of a lemma
// but the first, which alone carries the "strong:" prefix. Anything else passes unchanged,
// broken tags included.
class OsisRepair : public sword::SWFilter {
public:
    char processText(sword::SWBuf &text, const sword::SWKey *key = nullptr,
                     const sword::SWModule *module = nullptr) override;
};

// The library's filters for one output markup, with OsisRepair first among the render filters of
// every OSIS module. It owns the repair, which the modules only point to: the library's manager
// deletes it with them.
class RepairingFilterMgr : public sword::MarkupFilterMgr {
public:
    explicit RepairingFilterMgr(char outputMarkup);

    void addRenderFilters(sword::SWModule *module, sword::ConfigEntMap &section) override;

private:
    OsisRepair m_repair;
};

} // namespace reader
