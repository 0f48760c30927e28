// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

// How a started program learns the show command it was started with. Plain C++, so that a
// first stage that links nothing but the C library reads it as the program itself does.

namespace platform {

// Show commands a started program is asked to honour.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINNOACTIVE = 7;

// The environment variable through which a started program learns its show command, as a
// decimal number. It is set in the started program's environment only.
inline constexpr char ShowCommandVariable[] = "PELARIN_SHOW_COMMAND";

// The show command that `text` gives: a decimal int, optionally signed, with nothing before or
// after it ("010" is 10). SW_SHOWNORMAL for a null or empty text, or any other text.
int parseShowCommand(const char *text);

// The show command that this program was started with: parseShowCommand of the variable.
int askedShowCommand();

} // namespace platform
