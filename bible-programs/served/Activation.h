// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>

class QWidget;

// A served program that runs already is brought forward for the user's action that started
// another copy: the copy hands it the action's startup ID or activation token through
// org.freedesktop.Application.Activate, and the window manager lets a window come forward
// with the focus for that action, where it keeps it from programs that merely ask.

namespace served {

// What Activate carried in its platform data.
struct ActivationRequest {
    QString startupId;       // "desktop-startup-id": X11 startup notification, with "_TIME"
    QString activationToken; // "activation-token": Wayland's xdg-activation
};

// Takes org.freedesktop.Application.Activate(a{sv}) at reading::ActivationPath: `onActivate`
// gets each call's request, on the event loop's thread. Register it before the service's
// name is taken, so that a start that sees the name owned finds it there. The other methods of
// the interface are not served.
class ActivationServer final : public QDBusVirtualObject {
public:
    using Handler = std::function<void(const ActivationRequest &request)>;

    explicit ActivationServer(Handler onActivate);

    // False when the path cannot be registered on `bus` (no bus, or taken).
    bool registerOn(QDBusConnection bus);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    Handler m_onActivate;
};

// Brings `window` forward with the focus for the user's action of `request`, shown normally if
// it was minimised: on X11 the window manager is asked to activate it at the time that the
// startup ID carries (_NET_ACTIVE_WINDOW); on Wayland the token goes to the compositor
// (xdg-activation); without either, as QWidget::activateWindow asks.
void comeForwardFor(QWidget &window, const ActivationRequest &request);

} // namespace served
