// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QWidget>

namespace reader {

// Shows `window` as a show command asks: 0 hidden; 2 and 6 minimised; 7 minimised without
// taking the focus; 3 maximised; 4 and 8 normal without taking the focus; any other number
// normal.
void showAsAsked(QWidget &window, int showCommand);

} // namespace reader
