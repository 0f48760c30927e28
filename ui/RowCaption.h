// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QString>

#include <string_view>

// A schedule row as the windows show it: the row's bytes are Latin-1, as the Bible program
// reads them.
inline QString rowCaption(std::string_view row)
{
    return QString::fromLatin1(row.data(), static_cast<qsizetype>(row.size()));
}
