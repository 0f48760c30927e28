// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "tests/support/FakeDde.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TempFolder.h"
#include "ui/Unit1.h"

#include <memory>

// What the main window takes from the platform, as tests control it: a fixed today, a settings
// folder of its own, and a launcher and transport that only log what is done with them.
struct TestPlatform {
    FixedClock clock{2026, 12, 21};
    // Renew it before each test, so that what one test's window saves at its end is not the
    // next one's start.
    std::unique_ptr<tests::TempFolder> configDir = std::make_unique<tests::TempFolder>();
    fakes::CallLog log;
    fakes::FakeLauncher launcher{log};
    fakes::FakeTransport transport{log};

    void renewConfig() { configDir = std::make_unique<tests::TempFolder>(); }

    TForm1Services services()
    {
        return {&clock, platform::ShortDateSettings{}, configDir->path().string(), &launcher,
                &transport};
    }
};
