// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "DateSerial.h"

namespace platform {

// Where today's date comes from; tests put a fixed clock in its place.
class Clock {
public:
    virtual ~Clock() = default;
    // Today's local date as a whole-day serial, without time of day.
    virtual TDateTime today() const = 0;
};

// The system clock in the local time zone.
class SystemClock final : public Clock {
public:
    TDateTime today() const override;
};

} // namespace platform
