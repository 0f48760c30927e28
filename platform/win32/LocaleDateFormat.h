// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dates/ShortDate.h"

#include <string_view>

namespace platform {

// Translates a short date format in the notation of today's Windows (LOCALE_SSHORTDATE, such
// as "dd.MM.yyyy" or "M/d/yyyy") into the classic one of ShortDate.h: the day, month and year
// fields keep their letter counts ("y" becomes "yy", five or more "y" become "yyyy"), the era
// ("g", "gg") is left out, and every other character stands for itself, so that the
// separator is "/" and a "/" in the format is one. Quoted text ('...', '' for a quote) stays
// literal. Returns false, leaving `out` untouched, when the format has no date field.
bool translateLocaleDateFormat(std::wstring_view format, ShortDateSettings &out);

} // namespace platform
