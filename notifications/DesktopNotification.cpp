// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DesktopNotification.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

// Shows, replaces and withdraws a notification through asynchronous D-Bus calls. show sends
// Notify, and the id in its reply becomes m_shown, which later calls use to replace or close the
// notification and the signal slots use to recognise it. m_calls ties replies to their calls: a
// reply is kept only if neither show nor withdraw has run since its call was sent.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// The key that servers send when the notification itself is clicked.
const QString DefaultAction = QStringLiteral("default");

} // namespace

DesktopNotification::DesktopNotification(QDBusConnection bus, QString appName, QString appIcon,
                                         QString desktopEntry, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_appName(std::move(appName))
    , m_appIcon(std::move(appIcon))
    , m_desktopEntry(std::move(desktopEntry))
{
    // Without a bus there are no signals to subscribe to; show reports the lack when something is
    // to be shown.
    if (!m_bus.isConnected())
        return;
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint)));
}

DesktopNotification::~DesktopNotification()
{
    withdraw();
}

void DesktopNotification::show(const QString &summary, const QString &body,
                               const QString &actionLabel)
{
    if (!m_bus.isConnected()) {
        tellUnavailable(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // Notify takes actions as a flat list of pairs, key first and then label.
    const QStringList actions{DefaultAction, actionLabel};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_desktopEntry}};
    // m_shown is the id to replace, and 0 asks for a new notification; the final -1 leaves the
    // expiry time to the server.
    call << m_appName << m_shown << m_appIcon << summary << body << actions << hints << qint32(-1);
    // With nothing on show, two quick calls are numbered 1 and 2 and both send id 0. If the first
    // reply brings id 7, 1 no longer equals m_calls and 7 is closed; the second reply's id is
    // kept.
    const unsigned thisCall = ++m_calls;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, thisCall](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    tellUnavailable(reply.error().message());
                    return;
                }
                if (thisCall == m_calls)
                    m_shown = reply.value();
                else // withdrawn or replaced meanwhile
                    close(reply.value());
            });
}

void DesktopNotification::withdraw()
{
    // Counted even when nothing is on show, since a Notify may still be unanswered; its reply then
    // no longer matches and is closed on arrival.
    ++m_calls;
    if (m_shown == 0)
        return;
    close(m_shown);
    m_shown = 0;
}

void DesktopNotification::close(uint id)
{
    m_bus.call(QDBusMessage::createMethodCall(Service, Path, Interface,
                                              QStringLiteral("CloseNotification"))
                   << id,
               QDBus::NoBlock);
}

void DesktopNotification::onActionInvoked(uint id, const QString &actionKey)
{
    // The server's signals also tell of other programs' notifications, so the id must be ours; 0
    // is excluded because m_shown is 0 when nothing is on show.
    if (id != 0 && id == m_shown && actionKey == DefaultAction)
        Q_EMIT actionInvoked();
}

void DesktopNotification::onClosed(uint id, uint)
{
    // Forgetting the id makes the next show ask for a new notification and leaves withdraw nothing
    // to close.
    if (id != 0 && id == m_shown)
        m_shown = 0;
}

void DesktopNotification::tellUnavailable(const QString &why)
{
    if (m_toldUnavailable)
        return;
    m_toldUnavailable = true;
    std::fprintf(stderr, "pelarin: no reminder on the desktop: %s\n", qPrintable(why));
}
