// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

class QWindow;

namespace platform {

// Asks the X11 window manager for a dialog frame on `window`: a title bar with the system menu
// and a close box, movable and closable, nothing else (no minimise, maximise or resize). Qt's
// own request always adds resizing; this one replaces it, so call it again whenever Qt has
// rewritten the window's flags. Openbox honours the functions (it refuses to maximise or
// resize) but draws its minimise and maximise buttons whatever the hints say; it drops them
// only for toolbar and menu windows, which taskbars leave out, so the window stays an
// ordinary one there and the form returns from a minimise at once.
// Does nothing on other window systems or before the native window exists.
void requestDialogFrame(QWindow *window);

} // namespace platform
