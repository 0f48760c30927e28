// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

class QWindow;

namespace platform {

// Asks the X11 window manager for a dialog frame on `window`: a title bar with the system menu
// and a close box, movable and closable, nothing else (no minimise, maximise or resize). Qt's
// own request always adds resizing; this one replaces it, so call it again whenever Qt has
// rewritten the window's flags. Openbox ignores the request for its buttons and leaves
// minimise and maximise off only for toolbar windows, which it otherwise treats as ordinary
// ones (focused when mapped, in the Alt+Tab cycle): there the window is a toolbar as well.
// Does nothing on other window systems or before the native window exists.
void requestDialogFrame(QWindow *window);

} // namespace platform
