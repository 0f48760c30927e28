// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Startup.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {
bool choseWindowSystem = false;

// Whether the X display that DISPLAY names accepts a connection from us (it may refuse one for
// want of authorisation as well as for want of a server).
bool x11DisplayAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// Whether a Wayland compositor listens where a client would look for it: WAYLAND_DISPLAY (a
// socket path, or a name in the runtime folder), "wayland-0" by default.
bool waylandCompositorListens()
{
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty())
        path = QByteArrayLiteral("wayland-0");
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address{};
    if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool listens =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return listens;
}

} // namespace

bool preferWindowSystemThatCanPlaceWindows()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    if (x11DisplayAnswers())
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    else if (waylandCompositorListens())
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland"));
    else
        return false;
    choseWindowSystem = true;
    return true;
}

void keepWindowSystemChoiceToOurselves()
{
    if (choseWindowSystem)
        qunsetenv("QT_QPA_PLATFORM");
    choseWindowSystem = false;
}

} // namespace platform
