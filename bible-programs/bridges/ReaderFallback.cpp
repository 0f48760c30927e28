// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReaderFallback.h"

#include "bible-programs/reader/ShowAsAsked.h"
#include "platform/exec/ShowCommand.h"

#include <algorithm>

namespace bridges {

// Shows readings in a reader window that is created on first use and kept after it is closed, so a
// later reading reuses it and isOpen() goes by visibility, not existence. The other functions
// stand apart from that window: one runs its own for the case without a bus, one searches the
// installed modules.
void ReaderFallback::showReading(const QString &reading, const QString &note)
{
    if (!m_window)
        m_window = std::make_unique<reader::ReaderWindow>();
    if (!m_window->isVisible())
        m_window->show();
    m_window->showReading(reading, note);
}

bool ReaderFallback::isOpen() const
{
    return m_window && m_window->isVisible();
}

int showThatNoReadingCanCome(const BridgeNames &names)
{
    reader::ReaderWindow window;
    window.showMessage(QStringLiteral("Readings cannot reach %1: there is no session bus.")
                           .arg(QString::fromUtf8(names.program)));
    reader::showAsAsked(window, platform::askedShowCommand());
    // Returns once the window is closed, because runBridge turns off quitting on the last window
    // only after this path.
    return QApplication::exec();
}

bool bibleInstalled(const QString &module)
{
    const reader::BibleLibrary library;
    const QList<reader::Translation> &installed = library.translations();
    return std::any_of(installed.begin(), installed.end(),
                       [&](const reader::Translation &t) { return t.module == module; });
}

} // namespace bridges
