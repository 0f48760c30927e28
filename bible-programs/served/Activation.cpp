// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Activation.h"

#include "platform/exec/StartupId.h"
#include "platform/vcl/X11Connection.h"
#include "reading/ServiceNames.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>
#include <QWidget>
#include <QWindow>

#include <cstdint>

namespace served {
namespace {

// Receives a request over D-Bus to bring a program forward and carries it out on X11 or Wayland.
// ActivationServer accepts the Activate call, takes a startup id and an activation token from its
// data and hands both to the handler. comeForwardFor uses such a pair: the id's time for a direct
// X11 message, otherwise the token and Qt's own activation.
constexpr char Interface[] = "org.freedesktop.Application";

// _NET_ACTIVE_WINDOW from an application (source 1) for the user's action at `time`.
bool activateOnX11(QWindow *window, std::uint32_t time)
{
    xcb_connection_t *connection = platform::x11Connection();
    if (!connection || !window)
        return false;
    const xcb_atom_t atom = platform::internAtom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // False sends the caller on to Qt's activateWindow.
    if (atom == XCB_ATOM_NONE || !screen)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = atom;
    event.data.data32[0] = 1; // from an application
    event.data.data32[1] = time;
    event.data.data32[2] = XCB_WINDOW_NONE;
    // Sent to the root window with both substructure masks, which is where a window manager
    // receives such requests.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    // xcb buffers its requests; without the flush this one could wait for later traffic.
    xcb_flush(connection);
    return true;
}

} // namespace

ActivationServer::ActivationServer(Handler onActivate)
    : m_onActivate(std::move(onActivate))
{
}

bool ActivationServer::registerOn(QDBusConnection bus)
{
    return bus.isConnected()
        && bus.registerVirtualObject(QString::fromLatin1(reading::ActivationPath), this);
}

QString ActivationServer::introspect(const QString &) const
{
    return QStringLiteral("<interface name=\"org.freedesktop.Application\">"
                          "<method name=\"Activate\">"
                          "<arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/>"
                          "</method></interface>");
}

bool ActivationServer::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    // False tells Qt that the message was not handled here.
    if (message.type() != QDBusMessage::MethodCallMessage
        || message.interface() != QLatin1String(Interface)
        || message.member() != QLatin1String("Activate") || message.signature() != "a{sv}")
        return false;
    // A missing argument or key gives an empty string, so the handler may get either value empty.
    const QVariantMap data = qdbus_cast<QVariantMap>(message.arguments().value(0));
    m_onActivate({data.value(QStringLiteral("desktop-startup-id")).toString(),
                  data.value(QStringLiteral("activation-token")).toString()});
    if (!message.isReplyRequired())
        return true;
    // Sent after the handler has returned, so a slow handler keeps the caller waiting.
    connection.send(message.createReply());
    return true;
}

void comeForwardFor(QWidget &window, const ActivationRequest &request)
{
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    // Empty when the id yields no time; the X11 message is then skipped, as it has no user action
    // to name.
    const std::optional<std::uint32_t> time =
        platform::startupTime(request.startupId.toStdString());
    if (time && QGuiApplication::platformName() == QLatin1String("xcb")
        && activateOnX11(window.windowHandle(), *time))
        return;
    // Qt's Wayland platform hands the compositor the token of this variable when it asks for
    // the focus.
    if (!request.activationToken.isEmpty())
        qputenv(platform::ActivationTokenVariable, request.activationToken.toUtf8());
    // Comes after the variable is set, because the token is needed at the moment of asking.
    window.activateWindow();
}

} // namespace served
