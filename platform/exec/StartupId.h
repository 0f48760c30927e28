// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The freedesktop startup notification's ID, which a launcher hands the program it starts in
// DESKTOP_STARTUP_ID: the window manager reads the time of the user's action from it, and lets
// the started program's window take the focus that the action asked for. Plain C++, so that a
// first stage reads it as the program itself does.

namespace platform {

inline constexpr char StartupIdVariable[] = "DESKTOP_STARTUP_ID";
// The xdg-activation token that a Wayland compositor gave for the user's action.
inline constexpr char ActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";

// A unique ID for the `sequence`-th start by `launcher` (its name and process id) for a user's
// action at X server time `time`: "<launcher>-<pid>-<sequence>_TIME<time>", the form that
// window managers read the time from.
std::string startupId(std::string_view launcher, long pid, unsigned sequence, std::uint32_t time);

// The X server time that `id` carries after its last "_TIME" (decimal digits to the end, at
// most 32 bits); nothing when it carries none.
std::optional<std::uint32_t> startupTime(std::string_view id);

} // namespace platform
