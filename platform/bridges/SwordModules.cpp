// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "SwordModules.h"

#include <swmgr.h>

namespace bridges {

bool moduleInstalled(const QString &name)
{
    const sword::SWMgr library;
    return library.getModule(name.toUtf8().constData()) != nullptr;
}

} // namespace bridges
