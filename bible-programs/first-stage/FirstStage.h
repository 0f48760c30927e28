// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

// The first stage of a served program: what every start (and every press starts one) does
// before it can know whether it is needed. It links nothing but the C library (not Qt, not the
// Bible library, not a D-Bus library), so that a start that is not needed costs next to nothing.

namespace firststage {

struct FirstStage {
    const char *program; // the program's short name: its lock and records are named by it
    const char *next;    // the real program, relative to the first stage's own folder
    bool records;        // whether starts are recorded when the environment asks for it
};

// Runs the first stage and does not return unless the real program cannot be executed:
// - records the start (the line "start show=<show command>") when `stage.records` and
//   recordsWanted();
// - with a session bus on which the readings' service has an owner, leaves at once with
//   _exit(0);
// - with no session bus (DBUS_SESSION_BUS_ADDRESS unset, empty or not answering), leaves at
//   once when the instance without a bus runs (it holds takeNoBusLock(program)); no bus daemon
//   is started on the way;
// - otherwise (the service is free, or the bus's address is one that only a D-Bus library can
//   reach, so that the real program asks itself) becomes the real program with execv, same
//   process, same arguments and environment. Returns 127 when that fails, after a line on
//   standard error.
int runFirstStage(const FirstStage &stage, char **argv);

} // namespace firststage
