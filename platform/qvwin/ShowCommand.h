// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QWidget>

namespace qvwin {

// Shows `window` as a show command asks: 0 hidden; 2 and 6 minimised; 7 minimised without
// taking the focus; 3 maximised; 4 and 8 normal without taking the focus; any other number
// normal.
void showAsAsked(QWidget &window, int showCommand);

// The show command that the program was started with (PELARIN_SHOW_COMMAND); 1, normal, when
// none or no number is given.
int askedShowCommand();

} // namespace qvwin
