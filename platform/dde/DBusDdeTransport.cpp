// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DBusDdeTransport.h"

#include "platform/dde/DdeNames.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QPointer>
#include <QTimer>

#include <memory>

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
    QString m_server; // the unique name that answered the connect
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
    // The bus would drop an answer that comes after its call's timeout, and with it the
    // conversation that the server opened for us, which would then count against our limit
    // there for as long as we run. So the call runs on with the bus's own bound, and the
    // connect is given up by a timer of ours; whatever comes after that is ended at once.
    struct Pending {
        QPointer<QObject> context;
        Connected done;
        bool settled = false;
        // Hands the answer on, if the connect is still wanted.
        void settle(std::unique_ptr<DdeConversation> conversation)
        {
            if (settled || !context)
                return;
            settled = true;
            done(std::move(conversation));
        }
    };
    auto pending = std::make_shared<Pending>(Pending{context, std::move(done)});
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(request), &m_calls);
    auto *bound = new QTimer(watcher);
    bound->setSingleShot(true);
    bound->setTimerType(Qt::PreciseTimer);
    QObject::connect(bound, &QTimer::timeout, watcher, [pending] { pending->settle(nullptr); });
    bound->start(m_connectTimeout);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher,
        [bus = m_bus, pending](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            const QDBusMessage reply = call->reply();
            if (reply.type() != QDBusMessage::ReplyMessage
                || reply.signature() != QLatin1String("uo")) {
                pending->settle(nullptr);
                return;
            }
            const quint32 format = reply.arguments().at(0).toUInt();
            const QString path = reply.arguments().at(1).value<QDBusObjectPath>().path();
            // Later calls go to the connection that answered, not to whoever owns the name by
            // then. Not taken, it ends here.
            pending->settle(std::make_unique<DBusConversation>(bus, reply.service(), path, format));
        });
}

} // namespace platform
