// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The reading in the data of a GoTo execute, as a Bible program receives it: data must be
// exactly [GoTo("<reading>")] and one NUL, the reading holding no quote and no NUL. Anything
// else gives nothing.
std::optional<QString> readingFromGoTo(const QByteArray &data);

} // namespace platform
