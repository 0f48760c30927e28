// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/profile/FileReplacement.h"
#include "progress/ReadMarks.h"

#include <cstdio>
#include <string>

namespace progress {

// The file of read days on disk. Every change is written at once, under the file's lock and by
// a rename (platform::replaceFile), on the file as it is then, so that the marks of another
// program changing it meanwhile are kept. A file larger than platform::MaxFileSize is not ours:
// it is named once on `err`, shows no day as read and is never written.
class ReadMarksFile {
public:
    // `fileName` in the file system's encoding; messages go to `err`, each line starting with
    // "pelarin: ".
    ReadMarksFile(std::string fileName, std::FILE *err);

    const std::string &fileName() const { return m_fileName; }

    // Reads the file again. A missing file has no marks; one that cannot be read keeps the marks
    // last read.
    const ReadMarks &reload();
    // The marks as last read or written.
    const ReadMarks &marks() const { return m_marks; }

    // Marks `day` read on `today` (nothing for 29 February or a day read already), or takes the
    // mark away. Afterwards marks() is what the file holds, other programs' changes included.
    // A write that fails is said on `err`, with the reason, and marks() is left as it was.
    platform::WriteResult mark(Day day, Day today);
    platform::WriteResult unmark(Day day);

private:
    platform::WriteResult change(const platform::TextEdit &edit);
    void tellTooLarge();

    std::string m_fileName;
    std::FILE *m_err;
    ReadMarks m_marks;
    bool m_toldTooLarge = false;
};

} // namespace progress
