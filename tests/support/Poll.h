// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <chrono>
#include <thread>

namespace tests {

// Asks `condition` until it holds or `timeout` has passed, resting a millisecond between asks
// so that what the test waits for gets the processor. Returns whether the condition held.
template <typename Condition>
bool pollUntil(std::chrono::steady_clock::duration timeout, Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace tests
