// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReaderFallback.h"

#include <algorithm>

namespace bridges {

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

bool bibleInstalled(const QString &module)
{
    const qvwin::BibleLibrary library;
    const QList<qvwin::Translation> &installed = library.translations();
    return std::any_of(installed.begin(), installed.end(),
                       [&](const qvwin::Translation &t) { return t.module == module; });
}

} // namespace bridges
