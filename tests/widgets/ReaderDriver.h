// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/reader/ReaderWindow.h"

#include "tests/support/TempFolder.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <cstdlib>
#include <memory>

// The home the reader's window tests run in, what they do to a reader window, and how they wait
// for its text.
namespace readerdriver {

// A home of the test's own, where the reader finds the system's library alone.
inline std::unique_ptr<tests::TempFolder> freshHome()
{
    auto home = std::make_unique<tests::TempFolder>();
    ::setenv("HOME", home->path().c_str(), 1);
    ::unsetenv("SWORD_PATH");
    return home;
}

inline QTextBrowser *text(reader::ReaderWindow &window)
{
    return window.findChild<QTextBrowser *>(QStringLiteral("text"));
}

inline QString plainText(reader::ReaderWindow &window)
{
    return text(window)->toPlainText();
}

// Waits until the text view has new text: a passage comes as a document of its own, a message
// into the one shown.
template <typename Change>
bool changesText(reader::ReaderWindow &window, Change change)
{
    QTextDocument *before = text(window)->document();
    QSignalSpy changed(before, &QTextDocument::contentsChanged);
    change();
    return QTest::qWaitFor([&] { return text(window)->document() != before || !changed.isEmpty(); },
                           20000);
}

// Waits until the library's answer to `change` is in the window, all of it.
template <typename Change>
bool changesTextWholly(reader::ReaderWindow &window, Change change)
{
    return changesText(window, change)
        && QTest::qWaitFor([&] { return window.showsWholeText(); }, 20000);
}

// Shows `reading` and waits until the library's answer is in the window, all of it.
inline bool showAndWait(reader::ReaderWindow &window, const QString &reading,
                        const QString &note = {})
{
    return changesTextWholly(window, [&] { window.showReading(reading, note); });
}

} // namespace readerdriver
