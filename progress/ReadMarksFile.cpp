// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReadMarksFile.h"

namespace progress {

// Holds the marks in memory in step with a file that other programs may change too. reload
// replaces them with what is on disk, while mark and unmark hand a text edit to change, which runs
// it on the file's current text and takes over the outcome only once it is written. The stream for
// messages is borrowed: it must outlive the object and is not closed here.
ReadMarksFile::ReadMarksFile(std::string fileName, std::FILE *err)
    : m_fileName(std::move(fileName))
    , m_err(err)
{
}

const ReadMarks &ReadMarksFile::reload()
{
    const platform::FileText file = platform::readWholeFile(m_fileName);
    switch (file.state) {
    case platform::FileState::Read:
        m_marks = ReadMarks(file.text);
        break;
    case platform::FileState::Missing:
        m_marks = {};
        break;
    case platform::FileState::TooLarge:
        m_marks = {};
        tellTooLarge();
        break;
    // m_marks is left alone, so a passing read error does not make every day look unread.
    case platform::FileState::Failed:
        break;
    }
    return m_marks;
}

platform::WriteResult ReadMarksFile::mark(Day day, Day today)
{
    return change([day, today](const std::string &text) { return withMark(text, day, today); });
}

platform::WriteResult ReadMarksFile::unmark(Day day)
{
    return change([day](const std::string &text) { return withoutMark(text, day); });
}

platform::WriteResult ReadMarksFile::change(const platform::TextEdit &edit)
{
    std::optional<ReadMarks> written;
    const platform::WriteResult result =
        platform::replaceFile(m_fileName, [&](const std::string &current) {
            std::optional<std::string> text = edit(current);
            written = ReadMarks(text ? *text : current);
            return text;
        });
    switch (result.status) {
    case platform::WriteStatus::Written:
        // Set only if the edit was run; until the status is known, the parsed marks stay out of
        // m_marks.
        if (written)
            m_marks = std::move(*written);
        break;
    case platform::WriteStatus::TooLarge:
        m_marks = {};
        tellTooLarge();
        break;
    case platform::WriteStatus::Failed:
        std::fprintf(m_err, "pelarin: cannot write %s: %s\n", m_fileName.c_str(),
                     result.reason.c_str());
        break;
    }
    return result;
}

void ReadMarksFile::tellTooLarge()
{
    // reload and change can both end here again and again; the flag is never reset, so each object
    // says it once.
    if (m_toldTooLarge)
        return;
    m_toldTooLarge = true;
    std::fprintf(m_err,
                 "pelarin: %s is larger than 1 MiB: no day is shown as read, and it is "
                 "not written\n",
                 m_fileName.c_str());
}

} // namespace progress
