// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DateCaption.h"

DateCaption::DateCaption(platform::ShortDateSettings format)
    : m_named(std::move(format))
    , m_numeric(platform::numericShortDate(m_named))
{
}

QString DateCaption::text(platform::TDateTime date, const QFontMetrics &metrics, int room) const
{
    const QString named = QString::fromStdString(platform::formatShortDate(date, m_named));
    const QString numeric = QString::fromStdString(platform::formatShortDate(date, m_numeric));
    // With nothing to choose between, the text is not measured: the program's first measurement
    // sets up the whole font database, which the window should not wait for before it is mapped.
    if (named == numeric || metrics.horizontalAdvance(named) <= room)
        return named;
    return numeric;
}
