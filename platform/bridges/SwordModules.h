// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QString>

namespace bridges {

// Whether the Bible library finds a module named `name` in its usual places (the user's
// ~/.sword and the system's modules), where the Bible programs find theirs.
bool moduleInstalled(const QString &name);

} // namespace bridges
