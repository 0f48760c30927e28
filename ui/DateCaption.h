// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dates/ShortDate.h"

#include <QFontMetrics>
#include <QString>

// The date button's caption: the date in the user's short date format, or, where that is wider
// than the button's face (month or weekday names, CJK text), the same fields in numbers.
class DateCaption {
public:
    explicit DateCaption(platform::ShortDateSettings format);

    // The caption of `date` for a face `room` pixels wide in the font of `metrics`.
    QString text(platform::TDateTime date, const QFontMetrics &metrics, int room) const;

private:
    platform::ShortDateSettings m_named;
    platform::ShortDateSettings m_numeric;
};
