// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "SessionBusReadiness.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {
namespace {

const QString BusDaemon = QStringLiteral("org.freedesktop.DBus");
const QString BusDaemonPath = QStringLiteral("/org/freedesktop/DBus");
const QString OwnerChanged = QStringLiteral("NameOwnerChanged");
// Qt offers bus signals to slots named by their signature only. QDBusServiceWatcher does not
// serve: it watches given names and name spaces, and a started program may claim any name.
const char *const OwnerChangedSlot = SLOT(nameOwnerChanged(QString, QString, QString));

QDBusMessage busDaemonCall(const QString &member, const QString &argument)
{
    QDBusMessage call = QDBusMessage::createMethodCall(BusDaemon, BusDaemonPath, BusDaemon, member);
    call << argument;
    return call;
}

// Calls `answer` with the reply's value once it comes, unless `context` is gone by then.
template <typename T>
void whenAnswered(const QDBusPendingCall &call, QObject *context, std::function<void(T)> answer,
                  std::function<void()> failed = {})
{
    auto *watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answer = std::move(answer),
                      failed = std::move(failed)](QDBusPendingCallWatcher *finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<T> reply = *finished;
                         if (reply.isValid())
                             answer(reply.value());
                         else if (failed)
                             failed();
                     });
}

} // namespace

SessionBusReadiness::SessionBusReadiness(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

bool SessionBusReadiness::arm()
{
    if (!m_asked) {
        m_asked = true;
        m_armed = m_bus.isConnected()
            && m_bus.connect(BusDaemon, BusDaemonPath, BusDaemon, OwnerChanged, this,
                             OwnerChangedSlot);
    }
    return m_armed;
}

SessionBusReadiness::~SessionBusReadiness()
{
    if (m_armed)
        m_bus.disconnect(BusDaemon, BusDaemonPath, BusDaemon, OwnerChanged, this, OwnerChangedSlot);
}

void SessionBusReadiness::askOwner(const QString &name, QObject *context,
                                   std::function<void(bool owned)> answer)
{
    std::function<void()> failed = [answer] { answer(false); };
    whenAnswered<bool>(m_bus.asyncCall(busDaemonCall(QStringLiteral("NameHasOwner"), name)),
                       context, std::move(answer), std::move(failed));
}

void SessionBusReadiness::askProcess(const QString &owner, QObject *context,
                                     std::function<void(qint64 pid)> answer)
{
    whenAnswered<uint>(
        m_bus.asyncCall(busDaemonCall(QStringLiteral("GetConnectionUnixProcessID"), owner)),
        context, [answer = std::move(answer)](uint pid) { answer(pid); });
}

void SessionBusReadiness::nameOwnerChanged(const QString &name, const QString &,
                                           const QString &newOwner)
{
    // Unique names (":1.42") come with every connection, before any service is offered.
    if (newOwner.isEmpty() || name.startsWith(QLatin1Char(':')))
        return;
    Q_EMIT nameClaimed(name, newOwner);
}

} // namespace platform
