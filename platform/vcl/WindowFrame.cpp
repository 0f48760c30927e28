// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "WindowFrame.h"

#include "platform/vcl/X11Connection.h"

#include <QWindow>

#include <array>
#include <cstdint>

namespace platform {
namespace {

// The Motif window manager hints: which fields count, then the functions and decorations.
constexpr std::uint32_t MwmHintsFunctions = 1u << 0;
constexpr std::uint32_t MwmHintsDecorations = 1u << 1;
constexpr std::uint32_t MwmFuncMove = 1u << 2;
constexpr std::uint32_t MwmFuncClose = 1u << 5;
constexpr std::uint32_t MwmDecorBorder = 1u << 1;
constexpr std::uint32_t MwmDecorTitle = 1u << 3;
constexpr std::uint32_t MwmDecorMenu = 1u << 4;

} // namespace

void requestDialogFrame(QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    // winId() would create the native window where there is none, so a missing handle() ends the
    // call first.
    if (!connection || !window || !window->handle())
        return;
    const xcb_atom_t hintsAtom = internAtom(connection, "_MOTIF_WM_HINTS");
    // Five 32-bit fields: flags, functions, decorations, input mode, status. Flags 1 | 2 = 3 make
    // the next two count; functions come to 4 | 32 = 36, decorations to 2 | 8 | 16 = 26. The last
    // two stay 0, as no flag brings them in.
    const std::array<std::uint32_t, 5> hints{MwmHintsFunctions | MwmHintsDecorations,
                                             MwmFuncMove | MwmFuncClose,
                                             MwmDecorBorder | MwmDecorTitle | MwmDecorMenu, 0, 0};
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, hintsAtom, hintsAtom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    // xcb buffers its requests; without the flush this one could sit unsent.
    xcb_flush(connection);
}

} // namespace platform
