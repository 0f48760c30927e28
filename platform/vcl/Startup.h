// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

namespace platform {

// The window must open where it was left and be able to stay above other windows; a Wayland
// client can do neither. When the user has chosen no Qt platform, use X11 if an X display
// accepts us, else Wayland if a compositor listens. A platform that the user chose (Qt's
// -platform option, else QT_QPA_PLATFORM, a list separated by ";") is Qt's to load; only X11
// and Wayland are checked first, X11 on the display of Qt's -display option, else DISPLAY.
// Returns false, before Qt would abort on it, when none of the platforms can be reached.
// `argc` and `argv` are the command line as main() has it. Call before the application object
// is created.
bool preferWindowSystemThatCanPlaceWindows(int argc, const char *const argv[]);

// On X11, has the window's pixels sent over the X connection rather than through shared memory
// (unless the user chose either way with QT_XCB_NO_MITSHM). With shared memory, each repaint
// first waits for the X server to finish reading the one before, about a quarter of a
// millisecond here, and a click on a button repaints three times before its action runs; the
// window is too small for the copy over the connection to cost anything. Call before the
// application object is created.
void paintOverTheConnection();

// Takes those choices back out of the environment once the application object has loaded its
// window system: how we paint is ours alone, and the window system that the programs we start
// are to use is handed to them at each start (startedProgramWindowSystem). Call right after
// creating it.
void keepWindowSystemChoiceToOurselves();

} // namespace platform
