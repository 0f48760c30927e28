// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "link/VerseLink.h"

#include <QTest>

#include <chrono>
#include <string>

namespace await {

// One press of the verse button in a window that shows `reading` (as its caption and its
// row), run to its end through the event loop. Returns whether it ended within `deadline`.
inline bool press(platform::TDdeClientConv &conversation, platform::ProgramLauncher &launcher,
                  const std::string &qvDir, const QString &reading,
                  std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    verselink::VersePresses presses(conversation, launcher,
                                    {[qvDir] { return qvDir; }, [reading] { return reading; },
                                     [reading] { return reading.toStdString(); }});
    presses.press();
    return !presses.busy()
        || QTest::qWaitFor([&] { return !presses.busy(); }, static_cast<int>(deadline.count()));
}

} // namespace await
