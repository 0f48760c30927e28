// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

// Where a reading goes: the conversation that Pelarin opens with its Bible program, and that
// every program on the other side (the reader, the bridges) serves.

namespace reading {

inline constexpr char Service[] = "QVWIN";
inline constexpr char Topic[] = "VERSES";

} // namespace reading
