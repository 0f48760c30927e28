// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Startup.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

namespace {
bool choseWindowSystem = false;
}

void preferWindowSystemThatCanPlaceWindows()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
        choseWindowSystem = true;
    }
}

void keepWindowSystemChoiceToOurselves()
{
    if (choseWindowSystem)
        qunsetenv("QT_QPA_PLATFORM");
    choseWindowSystem = false;
}

} // namespace platform
