// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "DateSerial.h"

#include <chrono>
#include <ctime>

namespace platform {

// Where today's date comes from; tests put a fixed clock in its place.
class Clock {
public:
    virtual ~Clock() = default;
    // Today's local date as a whole-day serial, without time of day, within
    // [FirstSerial, lastSerial()].
    virtual TDateTime today() const = 0;
    // How long from now until today() gives the next day: the next local midnight. At least
    // one millisecond.
    virtual std::chrono::milliseconds untilTomorrow() const = 0;
};

// The system clock in the local time zone.
class SystemClock final : public Clock {
public:
    TDateTime today() const override;
    std::chrono::milliseconds untilTomorrow() const override;
};

// The local date at `time` (seconds since the Unix epoch) as a serial. A time whose year lies
// beyond 9999, including one too large for the system's conversion, gives 31 December 9999;
// one before year 1 gives 1 January of year 1.
TDateTime localDateAt(std::time_t time);

} // namespace platform
