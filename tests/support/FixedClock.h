// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dates/Clock.h"

// A clock that tells the day it is told.
class FixedClock final : public platform::Clock {
public:
    explicit FixedClock(int year, int month, int day) { set(year, month, day); }
    void set(int year, int month, int day) { m_today = platform::serialFromCivil(year, month, day); }
    platform::TDateTime today() const override { return m_today; }

private:
    platform::TDateTime m_today = 0;
};
