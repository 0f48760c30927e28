// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

// Where a reading goes: the conversation that Pelarin opens with its Bible program, and that
// every program on the other side (the reader, the bridges) serves.

namespace reading {

inline constexpr char Service[] = "QVWIN";
inline constexpr char Topic[] = "VERSES";

// The object on the service's bus name that takes org.freedesktop.Application.Activate: a start
// that finds the program running hands it the startup ID of the user's action there, so that
// the running program's window comes forward as the user asked.
inline constexpr char ActivationPath[] = "/org/pelarin/Served";

} // namespace reading
