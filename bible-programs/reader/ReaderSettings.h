// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace reader {

// The reader's settings, section [Reader] of one settings file, read and written through the
// same engine as pelarin.ini (platform/profile): writes replace the file atomically under its
// lock and keep every other byte, comments and bytes that are no UTF-8 included; a FIFO, a
// device or a folder in the file's place is never opened in a way that blocks, reads as no
// file and is never written.
//
// The file is read once, when the object is made. Its values, as a read gives them:
// - Translation: the text as it is; "" when missing.
// - TextSize: a whole number as Pelarin's settings read one (decimal, or hexadecimal with "$"
//   or "0x"), moved into SmallestTextSize..LargestTextSize; DefaultTextSize when missing or
//   not a whole number ("2\xff0", "12pt", "").
// - WordsOfChristInRed: false for "false" in any letter case, "0" and ""; true for anything
//   else and when missing. These are the rules under which the reader's earlier files were
//   read, and a setter writes "true" or "false" as those did.
// - Left, Top, Width, Height: the window's place, whole numbers as TextSize is read: the
//   top-left corner of its frame and the size of what is inside it. None unless all four are
//   whole numbers and the size is at least 1 by 1. The size alone (Width and Height) is read
//   the same way, with or without Left and Top.
//
// A setter changes the value at once and hands the write to a thread of the object's own, so
// that a slow disk or another process holding the lock never stalls the caller; the newest
// value of a key wins when writes queue up. A write that fails is said on standard error
// with its reason (by the engine), and the first failure of the object is also handed to
// `firstFailure` on the thread that made the object, as the line
// "Settings could not be saved in <file name>: <reason>." ("it is larger than 1 MiB" for a
// file that the engine leaves alone for its size). The values in memory stay as set.
class ReaderSettings {
public:
    static constexpr int DefaultTextSize = 12;
    static constexpr int SmallestTextSize = 6;
    static constexpr int LargestTextSize = 48;

    ReaderSettings(const QString &fileName, std::function<void(const QString &line)> firstFailure);
    // Waits for the writes handed on, so that the last changes are on disk when the program
    // leaves.
    ~ReaderSettings();
    ReaderSettings(const ReaderSettings &) = delete;
    ReaderSettings &operator=(const ReaderSettings &) = delete;

    QString translation() const { return m_translation; }
    int textSize() const { return m_textSize; }
    bool wordsOfChristInRed() const { return m_wordsOfChristInRed; }
    std::optional<QRect> windowPlace() const { return m_windowPlace; }
    std::optional<QSize> windowSize() const { return m_windowSize; }

    // A module name; one holding a line break, or quoted as a whole, cannot be stored and
    // fails as a write does.
    void setTranslation(const QString &module);
    // Moved into SmallestTextSize..LargestTextSize.
    void setTextSize(int points);
    void setWordsOfChristInRed(bool on);
    // Writes only the keys whose values change.
    void setWindowPlace(const QRect &place);
    // Where the window's place is not known: Left and Top stay as they are.
    void setWindowSize(const QSize &size);

private:
    class Writer;

    // Hands `value` to the writer unless it is `old`, the value that the key has.
    void writeNumber(const char *key, int value, std::optional<int> old);

    QString m_fileName;
    QString m_translation;
    int m_textSize = DefaultTextSize;
    bool m_wordsOfChristInRed = true;
    std::optional<QRect> m_windowPlace;
    std::optional<QSize> m_windowSize;
    std::function<void(const QString &)> m_firstFailure;
    bool m_told = false;
    // The context of the reports, so that none arrives once the object is gone.
    QObject m_context;
    std::unique_ptr<Writer> m_writer;
};

} // namespace reader
