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
    if (metrics.horizontalAdvance(named) <= room)
        return named;
    return QString::fromStdString(platform::formatShortDate(date, m_numeric));
}
