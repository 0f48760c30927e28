// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReaderFallback.h"

#include "platform/qvwin/ShowCommand.h"
#include "platform/qvwin/SoloStart.h"

#include <unistd.h>

#include <algorithm>

namespace bridges {

// Shows a bridge's readings in one reader window, made at the first reading and kept for the later
// ones, which show it again if it has been hidden. Apart from that it can run a window of its own
// that only tells that there is no session bus, and look a module up among the installed Bible
// translations.
void ReaderFallback::showReading(const QString &reading, const QString &note)
{
    if (!m_window)
        m_window = std::make_unique<qvwin::ReaderWindow>();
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
    int lock = -1;
    // Only a lock held by another ends here; every other result goes on to show the message.
    if (qvwin::takeLock(qvwin::noBusLockPath(names.firstStage), lock) == qvwin::LockResult::HeldByAnother)
        return 0;
    int status = 0;
    {
        // A QApplication must exist already, as exec() below needs one. The inner block destroys
        // the window before the lock is closed.
        qvwin::ReaderWindow window;
        window.showMessage(QStringLiteral("Readings cannot reach %1: there is no session bus.")
                               .arg(QString::fromUtf8(names.program)));
        qvwin::showAsAsked(window, qvwin::askedShowCommand());
        status = QApplication::exec();
    }
    if (lock >= 0)
        ::close(lock);
    return status;
}

bool bibleInstalled(const QString &module)
{
    const qvwin::BibleLibrary library;
    const QList<qvwin::Translation> &installed = library.translations();
    return std::any_of(installed.begin(), installed.end(),
                       [&](const qvwin::Translation &t) { return t.module == module; });
}

} // namespace bridges
