// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ShowAsAsked.h"

namespace reader {

// Turns a numeric show command into one show call, setting Qt::WA_ShowWithoutActivating first
// where the focus must stay, since Qt consults it while showing; 0 makes no call and leaves the
// window's visibility unchanged.
void showAsAsked(QWidget &window, int showCommand)
{
    switch (showCommand) {
    case 0:
        return;
    case 7:
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.showMinimized();
        return;
    case 2:
    case 6:
        window.showMinimized();
        return;
    case 3:
        window.showMaximized();
        return;
    case 4:
    case 8:
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.show();
        return;
    default:
        window.show();
        return;
    }
}

} // namespace reader
