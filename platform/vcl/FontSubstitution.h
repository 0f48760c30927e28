// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/vcl/FontFamilies.h"

#include <QFont>
#include <QString>

class QWidget;

namespace platform {

// The stand-in for a font of the old system, given its face name, its character height in
// pixels and whether it is bold. "System" is bold by nature; other faces get the sans.
QFont substituteFont(const QString &face, int characterHeight, bool bold);

// Parses a layout's font description "Face,height[,bold]" (such as "System,13") into its
// stand-in. An empty or malformed description gives the application's default font.
QFont fontFromLayout(const QString &description);

// Gives `root` and each widget under it that carries the layout property "vclFont" its font;
// the others inherit from their parent as usual.
void applyLayoutFonts(QWidget *root);

} // namespace platform
