// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Pictures.h"

#include <QLatin1StringView>

// Each picture file is C source: one array of the picture's text lines.
#include "glyphs/emblem.xpm"
#include "glyphs/left.xpm"
#include "glyphs/ok.xpm"
#include "glyphs/right.xpm"
#include "icons/pelarin.xpm"
#include "pictures/banner.xpm"

#include <iterator>

namespace resources {
namespace {

struct StoredPicture {
    QLatin1StringView name;
    const char *const *lines;
};

const StoredPicture Pictures[] = {
    {QLatin1StringView("emblem"), emblem_xpm}, {QLatin1StringView("left"), left_xpm},
    {QLatin1StringView("right"), right_xpm},   {QLatin1StringView("ok"), ok_xpm},
    {QLatin1StringView("banner"), banner_xpm}, {QLatin1StringView("MAINICON"), pelarin_xpm},
};

} // namespace

QPixmap storedPicture(QStringView name)
{
    for (const StoredPicture &picture : Pictures) {
        if (picture.name == name)
            return QPixmap(picture.lines);
    }
    return {};
}

} // namespace resources
