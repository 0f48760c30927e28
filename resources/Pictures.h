// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QPixmap>
#include <QStringView>

namespace resources {

// A picture compiled into the program, by the name that the stored layouts give it: the glyphs
// "emblem", "left", "right" and "ok", the About box's "banner", and the application icon
// "MAINICON". An empty or unknown name gives a null pixmap.
//
// The pictures are XPM data built from arrays in the binary: nothing is read from a file or a
// resource archive, and no image format plugin is looked up or loaded.
QPixmap storedPicture(QStringView name);

} // namespace resources
