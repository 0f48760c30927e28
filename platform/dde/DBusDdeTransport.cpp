// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DBusDdeTransport.h"

#include "platform/dde/DdeNames.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

namespace platform {
namespace {

class DBusConversation final : public DdeConversation {
public:
    DBusConversation(QDBusConnection bus, QString server, QString path, quint32 format)
        : m_bus(std::move(bus))
        , m_server(std::move(server))
        , m_path(std::move(path))
        , m_format(format)
    {
    }

    ~DBusConversation() override
    {
        QDBusMessage terminate = call(QStringLiteral("Terminate"));
        m_bus.send(terminate);
    }

    quint32 dataFormat() const override { return m_format; }

    bool execute(const QByteArray &data, quint32 format) override
    {
        QDBusMessage message = call(QStringLiteral("Execute"));
        message << data << format;
        // send() marks a call as expecting no reply: the server's answer, however late, is
        // never waited for and never looked at.
        return m_bus.send(message);
    }

private:
    QDBusMessage call(const QString &member) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            m_server, m_path, QString::fromLatin1(DdeConversationInterface), member);
        message.setAutoStartService(false);
        return message;
    }

    QDBusConnection m_bus;
    QString m_server;  // the unique name that answered the connect
    QString m_path;
    quint32 m_format;
};

} // namespace

DBusDdeTransport::DBusDdeTransport(QDBusConnection bus, std::chrono::milliseconds connectTimeout)
    : m_bus(std::move(bus))
    , m_connectTimeout(connectTimeout)
{
}

void DBusDdeTransport::connect(const QString &service, const QString &topic, QObject *context,
                               Connected done)
{
    const QString busName = ddeBusName(service);
    if (busName.isEmpty() || !m_bus.isConnected()) {
        done(nullptr);
        return;
    }

    QDBusMessage request = QDBusMessage::createMethodCall(
        busName, QString::fromLatin1(DdeServerPath), QString::fromLatin1(DdeServerInterface),
        QStringLiteral("Connect"));
    request << foldDdeName(topic);
    request.setAutoStartService(false);
    // The bus ends the call with an error once the bound has passed; the window goes on
    // meanwhile.
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(request, static_cast<int>(m_connectTimeout.count())), context);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher,
        [bus = m_bus, done = std::move(done)](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            const QDBusMessage reply = call->reply();
            if (reply.type() != QDBusMessage::ReplyMessage
                || reply.signature() != QLatin1String("uo")) {
                done(nullptr);
                return;
            }
            const quint32 format = reply.arguments().at(0).toUInt();
            const QString path = reply.arguments().at(1).value<QDBusObjectPath>().path();
            // Later calls go to the connection that answered, not to whoever owns the name by
            // then.
            done(std::make_unique<DBusConversation>(bus, reply.service(), path, format));
        });
}

} // namespace platform
