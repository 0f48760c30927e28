// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

namespace platform {

// Whether the window system in use keeps the placing and stacking of windows to itself, as a
// Wayland compositor does: a client there can neither learn nor choose where its window
// stands, nor keep it above other windows. False on X11 and where no window system is loaded
// yet. Needs the application object for a true answer.
bool compositorPlacesWindows();

} // namespace platform
