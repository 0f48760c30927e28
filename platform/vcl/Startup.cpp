// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Startup.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {
bool choseWindowSystem = false;
bool chosePainting = false;
constexpr char NoSharedMemory[] = "QT_XCB_NO_MITSHM";

// The value of Qt's command-line option `name` ("-platform"), given with one dash or two and
// its value as the next argument, as Qt reads it; nullptr when it is not given.
const char *toolkitOption(int argc, const char *const argv[], std::string_view name)
{
    const char *value = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument == name)
            value = argv[++i];
    }
    return value;
}

// Whether the X display `display` (DISPLAY when null) accepts a connection from us (it may
// refuse one for want of authorisation as well as for want of a server).
bool x11DisplayAnswers(const char *display)
{
    if (!display && qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // A server that refuses writes its reason ("Authorization required, but no authorization
    // protocol specified") and libxcb copies it straight to standard error. A refusal here is
    // only a question answered: the program goes on to Wayland, so the line stays unseen. No
    // other thread runs yet that could write meanwhile.
    const int savedError = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedError >= 0 && nowhere >= 0)
        ::dup2(nowhere, STDERR_FILENO);
    xcb_connection_t *connection = xcb_connect(display, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (savedError >= 0 && nowhere >= 0)
        ::dup2(savedError, STDERR_FILENO);
    if (nowhere >= 0)
        ::close(nowhere);
    if (savedError >= 0)
        ::close(savedError);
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

bool preferWindowSystemThatCanPlaceWindows(int argc, const char *const argv[])
{
    const char *display = toolkitOption(argc, argv, "-display");
    const char *platformOption = toolkitOption(argc, argv, "-platform");
    const QByteArray chosen =
        platformOption ? QByteArray(platformOption) : qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty()) {
        // Qt tries the platforms in turn; one that is neither X11 nor Wayland is not ours to
        // check ("offscreen" needs no display at all).
        for (const QByteArray &entry : chosen.split(';')) {
            const qsizetype colon = entry.indexOf(':'); // arguments of the plugin follow
            const QByteArray plugin = colon < 0 ? entry : entry.left(colon);
            if (plugin == "xcb"                    ? x11DisplayAnswers(display)
                    : plugin.startsWith("wayland") ? waylandCompositorListens()
                                                   : true)
                return true;
        }
        return false;
    }
    if (x11DisplayAnswers(display))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    else if (waylandCompositorListens())
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland"));
    else
        return false;
    choseWindowSystem = true;
    return true;
}

void paintOverTheConnection()
{
    if (qEnvironmentVariableIsSet(NoSharedMemory))
        return;
    qputenv(NoSharedMemory, QByteArrayLiteral("1"));
    chosePainting = true;
}

void keepWindowSystemChoiceToOurselves()
{
    if (choseWindowSystem)
        qunsetenv("QT_QPA_PLATFORM");
    if (chosePainting)
        qunsetenv(NoSharedMemory);
    choseWindowSystem = false;
    chosePainting = false;
}

} // namespace platform
