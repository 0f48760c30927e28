// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "OnTopBox.h"

#include <QCheckBox>

// Supplies one sentence and sets it on the box twice, so that the tooltip and a screen reader's
// description cannot differ; otherwise both stay untouched.
QString onTopRefusedText()
{
    return QStringLiteral("This desktop does not let programs stay on top of other windows.");
}

void describeOnTopBox(QCheckBox &box, bool desktopKeepsStacking)
{
    if (!desktopKeepsStacking)
        return;
    box.setToolTip(onTopRefusedText());
    box.setAccessibleDescription(onTopRefusedText());
}
