// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QGuiApplication>

#include <string>
#include <vector>

namespace platform {

// Whether the window system in use keeps the placing and stacking of windows to itself, as a
// Wayland compositor does: a client there can neither learn nor choose where its window
// stands, nor keep it above other windows. False on X11 and where no window system is loaded
// yet. Needs the application object for a true answer. Inline, so that the reader asks it
// without linking the forms.
inline bool compositorPlacesWindows()
{
    // Qt's Wayland plugins are "wayland", "wayland-egl", "wayland-brcm" and so on.
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Starts keeping the X server time of the user's latest key or button event in this program,
// or on Wayland the serial of the latest press (watchWaylandInput). Does nothing elsewhere.
// Call once, after the application object is created.
void watchUserTime();

// What a program started for the user's latest action gets in its environment ("NAME=value"),
// so that it shows itself where this program does and comes forward with the focus that the
// action asked for: QT_QPA_PLATFORM naming the window system in use (X11 or Wayland only, so
// that a reader on a Wayland desktop opens where the focus rules of X11 apply when we do),
// and, on X11 after a user's event, a DESKTOP_STARTUP_ID carrying that event's time, on
// Wayland after a press an XDG_ACTIVATION_TOKEN that the compositor gave for it (none when it
// gives none within half a second). A running program that the started one hands the ID or
// the token to uses it the same way.
std::vector<std::string> startedProgramWindowSystem();

} // namespace platform
