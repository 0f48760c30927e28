// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "support/FakeDde.h"
#include "support/FixedClock.h"
#include "ui/Unit1.h"

#include <QTemporaryDir>

#include <memory>

// What the main window takes from the platform, as tests control it: a fixed today, a settings
// folder of its own, and a launcher and transport that only log what is done with them.
struct TestPlatform {
    FixedClock clock{2026, 12, 21};
    // Renew it before each test, so that what one test's window saves at its end is not the
    // next one's start.
    std::unique_ptr<QTemporaryDir> configDir = std::make_unique<QTemporaryDir>();
    fakes::CallLog log;
    fakes::FakeLauncher launcher{log};
    fakes::FakeTransport transport{log};

    void renewConfig() { configDir = std::make_unique<QTemporaryDir>(); }

    TForm1Services services()
    {
        return {&clock, platform::ShortDateSettings{}, configDir->path().toStdString(), &launcher,
                &transport};
    }
};
