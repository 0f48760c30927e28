// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QDBusConnection>
#include <QPalette>
#include <QVariant>

// The system's colours follow the desktop's light or dark preference, as the old platform's
// colours followed the system's colour scheme. The preference is the XDG desktop portal's
// setting `color-scheme` of namespace `org.freedesktop.appearance` (GNOME's "prefer dark",
// KDE's colour schemes), which Qt 6.4 does not read.

namespace platform {

enum class ColorScheme { NoPreference, Dark, Light };

// The portal's value: 1 prefers dark, 2 prefers light; 0, any other number, any other type and
// an invalid variant give NoPreference. Variants inside variants (the older Read method wraps
// the value once more) are unwrapped.
ColorScheme colorSchemeFromPortal(const QVariant &value);

// A dark palette in the classic shape: a dark grey face with light text, lighter and darker
// greys for the bevels, a dark ground for text fields, grey for disabled text.
QPalette darkPalette();

// Whether `palette` shows dark windows (its window colour is darker than mid grey).
bool isDark(const QPalette &palette);

// The palette the application takes for `scheme`, given the palette it has (`current`) and the
// style's own (`standard`, light): the dark palette when dark is preferred and `current` is
// light, `standard` when light is preferred and `current` is dark, otherwise `current`.
QPalette paletteForScheme(ColorScheme scheme, const QPalette &current, const QPalette &standard);

// Asks the portal on `bus` (the session bus) for the preference, without waiting: the answer
// sets the application's palette (paletteForScheme) when it comes. No portal, no answer or no
// preference leaves the palette as Qt chose it. Read once, at start-up. Needs the application
// object.
void followDesktopColorScheme(QDBusConnection bus);

} // namespace platform
