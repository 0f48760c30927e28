// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a served program needs before it knows whether it is the one to serve: the records that
// tests read, and the lock that keeps one instance when there is no session bus. Plain C++ and
// POSIX, so that a first stage can use it without Qt.

namespace firststage {

// The folder of this user's records and locks of `program`: $XDG_STATE_HOME/pelarin/<program>,
// with ~/.local/state in place of an unset or relative XDG_STATE_HOME. Empty when neither that
// nor HOME is set.
std::string stateFolder(std::string_view program);

// Appends `record` to the file `path` in one write, so that a reader never sees half a record,
// creating the folders on the way. Returns whether all of it was written.
bool appendRecord(const std::string &path, std::string_view record);

// Whether the environment asks for the records of starts and executes (PELARIN_QVWIN_RECORD=1,
// which the tests set). A user's machine keeps none: the records would grow for ever.
bool recordsWanted();

enum class LockResult { Taken, HeldByAnother, Unavailable };
// Takes the lock at `path` for as long as `fd` stays open (it is closed on exec). HeldByAnother
// when another open file holds it, also one of this process; Unavailable when the file cannot be
// made, in which case nothing is held and fd is -1.
LockResult takeLock(const std::string &path, int &fd);

// The places of the lock that the one instance of `program` without a session bus holds, in
// the order they are tried: $XDG_RUNTIME_DIR/pelarin-<program>-nobus.lock (when that variable
// is absolute), nobus.lock in the state folder (when there is one), and
// pelarin-<program>-nobus.lock in this user's own folder pelarin-<uid> in $TMPDIR (/tmp when
// unset or relative). That last folder is made with mode 0700 and used only while it is a real
// folder (no symbolic link) of this user that no one else may enter.
std::vector<std::string> noBusLockPaths(std::string_view program);

// Takes the lock without a bus of `program` (see takeLock) at the first of noBusLockPaths
// where its file can be made, so that every start of the same user and environment meets at
// the same place. Unavailable only when it can be made at none.
LockResult takeNoBusLock(std::string_view program, int &fd);

} // namespace firststage
