// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <string>
#include <string_view>

// The bus name under which a DDE-style service is offered (see docs/dde-over-dbus.md). Plain
// C++, so that a first stage without a D-Bus library names it as the server does.

namespace platform {

inline constexpr char DdeBusNamePrefix[] = "org.pelarin.Dde.";

// The bus name that serves `service` (UTF-8): DdeBusNamePrefix, then the service with a-z
// folded to A-Z, A-Z kept, 0-9 kept except in first place, and every other byte written as "_"
// and two upper-case hex digits ("Q V" gives "org.pelarin.Dde.Q_20V", "1A" gives
// "org.pelarin.Dde._31A"). An empty service, or one whose name would pass the bus's limit of
// 255 characters, has no bus name: gives "".
std::string ddeBusName(std::string_view service);

} // namespace platform
