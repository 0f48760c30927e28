// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The protocol's message tables, which wayland-scanner writes as C: compiled here as C++, since
// the build has no C compiler, after the declarations that give them C linkage. Those come
// without the tables' hidden visibility, which the compiler then keeps to the default: all one
// in a static library.
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#pragma GCC diagnostic ignored "-Wattributes"
#include "xdg-activation-v1-protocol.c"
