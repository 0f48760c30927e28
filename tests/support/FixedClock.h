// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dates/Clock.h"

// A clock that tells the day it is told, and as long until the next one as it is told.
class FixedClock final : public platform::Clock {
public:
    explicit FixedClock(int year, int month, int day) { set(year, month, day); }
    void set(int year, int month, int day)
    {
        m_today = platform::serialFromCivil(year, month, day);
    }
    platform::TDateTime today() const override { return m_today; }
    std::chrono::milliseconds untilTomorrow() const override { return tillTomorrow; }

    std::chrono::milliseconds tillTomorrow = std::chrono::hours(12);

private:
    platform::TDateTime m_today = 0;
};
