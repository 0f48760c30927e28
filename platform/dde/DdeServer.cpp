// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DdeServer.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QHash>

namespace platform {

// Answers every call under DdeServerPath: Connect on the server, Execute and Terminate on the
// conversations.
class DdeServer::Object final : public QDBusVirtualObject {
public:
    explicit Object(QDBusConnection bus)
        : m_bus(bus)
    {
        m_clientsGone.setConnection(bus);
        m_clientsGone.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        // A client that leaves the bus without Terminate leaves no conversation behind.
        QObject::connect(&m_clientsGone, &QDBusServiceWatcher::serviceUnregistered, this,
                         [this](const QString &client) {
                             m_clientsGone.removeWatchedService(client);
                             m_conversations.removeIf(
                                 [&](const auto &entry) { return entry.value().client == client; });
                         });
    }

    struct Topic {
        ExecuteHandler onExecute;
        quint32 format;
    };
    QHash<QString, Topic> topics;  // by folded name

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString serverPath = QString::fromLatin1(DdeServerPath);
        if (message.path() == serverPath) {
            if (message.interface() != QLatin1String(DdeServerInterface)
                || message.member() != QLatin1String("Connect")
                || message.signature() != QLatin1String("s"))
                return false;
            answerConnect(message, connection);
            return true;
        }
        const QString prefix = QString::fromLatin1(DdeConversationPathPrefix);
        if (!message.path().startsWith(prefix)
            || message.interface() != QLatin1String(DdeConversationInterface))
            return false;

        bool numeric = false;
        const quint64 id = QStringView(message.path()).mid(prefix.size()).toULongLong(&numeric);
        const auto conversation = m_conversations.constFind(id);
        // Only the client that opened a conversation may use it.
        if (!numeric || conversation == m_conversations.cend()
            || conversation->client != message.service()) {
            reply(message, connection,
                  message.createErrorReply(QString::fromLatin1(DdeErrorNoConversation),
                                           QStringLiteral("No such conversation")));
            return true;
        }

        if (message.member() == QLatin1String("Execute")
            && message.signature() == QLatin1String("ayu")) {
            const Topic &topic = topics[conversation->topic];
            const QByteArray data = message.arguments().at(0).toByteArray();
            const quint32 format = message.arguments().at(1).toUInt();
            const bool processed = topic.onExecute(data, format);
            reply(message, connection, processed
                      ? message.createReply()
                      : message.createErrorReply(QString::fromLatin1(DdeErrorNotProcessed),
                                                 QStringLiteral("The execute was not processed")));
            return true;
        }
        if (message.member() == QLatin1String("Terminate") && message.signature().isEmpty()) {
            m_conversations.erase(conversation);
            reply(message, connection, message.createReply());
            return true;
        }
        return false;
    }

    QString introspect(const QString &path) const override
    {
        if (path != QLatin1String(DdeServerPath))
            return {};
        return QStringLiteral(
            "<interface name=\"org.pelarin.Dde.Server\">"
            "<method name=\"Connect\"><arg name=\"topic\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"format\" type=\"u\" direction=\"out\"/>"
            "<arg name=\"conversation\" type=\"o\" direction=\"out\"/></method>"
            "</interface>");
    }

private:
    struct Conversation {
        QString client;
        QString topic;
    };

    void answerConnect(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QString topic = foldDdeName(message.arguments().at(0).toString());
        const auto found = topics.constFind(topic);
        if (found == topics.cend()) {
            reply(message, connection, message.createErrorReply(
                QString::fromLatin1(DdeErrorTopicRefused), QStringLiteral("Topic not served")));
            return;
        }
        const quint64 id = ++m_lastId;
        m_conversations.insert(id, {message.service(), topic});
        m_clientsGone.addWatchedService(message.service());
        const QDBusObjectPath path(QString::fromLatin1(DdeConversationPathPrefix)
                                   + QString::number(id));
        reply(message, connection, message.createReply({QVariant::fromValue(found->format),
                                                        QVariant::fromValue(path)}));
    }

    static void reply(const QDBusMessage &message, const QDBusConnection &connection,
                      const QDBusMessage &answer)
    {
        if (message.isReplyRequired())
            connection.send(answer);
    }

    QDBusConnection m_bus;
    QDBusServiceWatcher m_clientsGone;
    QHash<quint64, Conversation> m_conversations;
    quint64 m_lastId = 0;
};

DdeServer::DdeServer(QDBusConnection bus, const QString &service)
    : m_bus(std::move(bus))
    , m_busName(ddeBusName(service))
    , m_object(std::make_unique<Object>(m_bus))
{
}

DdeServer::~DdeServer()
{
    if (m_serving) {
        m_bus.unregisterService(m_busName);
        m_bus.unregisterObject(QString::fromLatin1(DdeServerPath), QDBusConnection::UnregisterTree);
    }
}

void DdeServer::addTopic(const QString &topic, ExecuteHandler onExecute, quint32 format)
{
    m_object->topics.insert(foldDdeName(topic), {std::move(onExecute), format});
}

DdeServer::StartResult DdeServer::start()
{
    if (m_busName.isEmpty())
        return StartResult::InvalidService;
    if (!m_bus.isConnected())
        return StartResult::NoBus;
    const QString path = QString::fromLatin1(DdeServerPath);
    if (!m_bus.registerVirtualObject(path, m_object.get(), QDBusConnection::SubPath))
        return StartResult::PathTaken;
    if (!m_bus.registerService(m_busName)) {
        m_bus.unregisterObject(path, QDBusConnection::UnregisterTree);
        return StartResult::NameTaken;
    }
    m_serving = true;
    return StartResult::Serving;
}

} // namespace platform
