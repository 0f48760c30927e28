// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

namespace platform {

// The window must open where it was left and be able to stay above other windows; a Wayland
// client can do neither. When the user has chosen no Qt platform, use X11 if an X display
// accepts us, else Wayland if a compositor listens. Returns false when neither does, before
// Qt would abort on it; a platform that the user chose is left to Qt. Call before the
// application object is created.
bool preferWindowSystemThatCanPlaceWindows();

// Takes that choice back out of the environment once the application object has loaded its
// window system, so that the programs we start make their own. Call right after creating it.
void keepWindowSystemChoiceToOurselves();

} // namespace platform
