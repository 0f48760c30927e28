// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QString>

class QCheckBox;

// What the on-top box tells a user whose desktop does not let programs keep a window above the
// others.
QString onTopRefusedText();

// Where the desktop keeps the stacking of windows to itself (`desktopKeepsStacking`), the box
// says so in its tooltip and its accessible description; it stays usable, and its state is
// kept for the desktops that honour it. Elsewhere the box has neither, as its layout says.
void describeOnTopBox(QCheckBox &box, bool desktopKeepsStacking);
