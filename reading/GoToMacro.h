// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one macro that Pelarin sends its Bible program, built here for Pelarin and read here for
// every program that takes it. Texts are bytes: UTF-8 as Pelarin sends them.

namespace reading {

// The macro that shows `reading`: [GoTo("<reading>")]. The execute that carries it adds the
// NUL that ends the data.
std::string goToMacro(std::string_view reading);

// The reading in the data of a GoTo execute, as a Bible program receives it: data must be
// exactly [GoTo("<reading>")] and one NUL, the reading holding no quote and no NUL. Anything
// else gives nothing.
std::optional<std::string> readingFromGoTo(std::string_view data);

} // namespace reading
