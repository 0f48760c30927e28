// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "WindowSystem.h"

#include <QGuiApplication>

namespace platform {

bool compositorPlacesWindows()
{
    // Qt's Wayland plugins are "wayland", "wayland-egl", "wayland-brcm" and so on.
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform
