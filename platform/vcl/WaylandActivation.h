// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct wl_display;
struct wl_seat;
struct wl_surface;

// Tokens of the xdg-activation protocol, with which a Wayland compositor lets the program that
// a user's action started or reached take the focus that the action asked for.

namespace platform {

// What a token is asked for: the user's input event (its serial and seat), the surface that
// had it, and the application's id; the surface and the id may be null and empty.
struct ActivationRequest {
    wl_seat *seat = nullptr;
    std::uint32_t serial = 0;
    wl_surface *surface = nullptr;
    std::string appId;
};

// Asks the compositor on `display` for a token for `request`, on an event queue of its own so
// that nothing of the application's is dispatched meanwhile. Returns the token, or an empty
// string when the compositor offers no xdg_activation_v1, when the connection fails, or when no
// token has come within `patience`.
std::string activationToken(wl_display *display, const ActivationRequest &request,
                            std::chrono::milliseconds patience);

// Starts keeping the serial and the surface of the user's latest press (a pointer button, a
// key, a touch) on the application's Wayland connection. Qt 6.4 tells only the serial of the
// latest input event of any kind, which after a click is the button's release: compositors
// grant the focus for a press. Does nothing off Wayland. Call once, after the application
// object is created; what it keeps goes with the application object.
void watchWaylandInput();

// A token (activationToken) for the press that watchWaylandInput kept last, on the surface of
// one of the application's windows, for the application's desktop file name. Empty off
// Wayland and before the first press.
std::string activationTokenForLastPress(std::chrono::milliseconds patience);

} // namespace platform
