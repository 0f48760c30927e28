// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

namespace platform {

// Makes SIGTERM, SIGHUP and SIGINT end the program the ordinary way: the message loop (and any
// modal loop inside it) ends, the windows are destroyed in order and their destruction
// handlers run, as when the user closes the main window. The session manager's quit already
// takes that way. A signal that was ignored when the program started stays ignored. Call
// once, after the application object exists.
void quitOnTerminationSignals();

} // namespace platform
