// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

// The families that stand in for the old system's faces, on Linux and wherever Windows lacks
// them. "System" becomes Liberation Sans (fonts-liberation2), narrow enough for every reading
// to fit the verse button; "MS Sans Serif" becomes DejaVu Sans (fonts-dejavu-core), whose wider
// letters break the About dialog's lines where the old face broke them.

namespace platform {

inline constexpr const char *SystemFamily = "Liberation Sans";
inline constexpr const char *SansSerifFamily = "DejaVu Sans";

} // namespace platform
