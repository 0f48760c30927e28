// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "WindowsDirectory.h"

#include <QStandardPaths>

namespace platform {

std::string windowsDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
}

} // namespace platform
