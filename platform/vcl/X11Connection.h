// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <xcb/xcb.h>

// The application's own connection to the X server, for the few requests Qt has no call for.

namespace platform {

// The connection of the application's X11 window system; null before the application object,
// on other window systems and offscreen (which offers the X11 interface without a connection).
xcb_connection_t *x11Connection();

// The atom named `name`, XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name);

} // namespace platform
