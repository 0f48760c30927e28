// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DdeServer.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QSet>
#include <QTimer>

namespace platform {

// Answers every call under DdeServerPath from the server's state, and tells the state when a
// peer that holds conversations leaves the bus.
class DdeServer::Object final : public QDBusVirtualObject {
public:
    explicit Object(QDBusConnection bus)
        : m_bus(bus)
    {
        m_peersGone.setConnection(bus);
        // Only a name losing its owner is reported; a peer's arrival needs no action here.
        m_peersGone.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&m_peersGone, &QDBusServiceWatcher::serviceUnregistered, this,
                         [this](const QString &peer) { forget(peer); });
    }

    DdeServerState state;

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const DdeCall call{message.service(), message.path(),      message.interface(),
                           message.member(),  message.signature(), message.arguments()};
        // A topic's handler runs inside this call, so the client's answer waits until the handler
        // returns.
        const DdeAnswer answer = state.handle(call);
        // Returning false leaves the message to Qt's own handling, with no answer sent from here.
        if (answer.kind == DdeAnswer::Kind::NotOurs)
            return false;
        // A caller may mark its message as wanting no reply; the call has still taken effect in
        // the state.
        if (message.isReplyRequired())
            connection.send(answer.kind == DdeAnswer::Kind::Reply
                                ? message.createReply(answer.arguments)
                                : message.createErrorReply(answer.errorName, answer.errorMessage));
        // After the answer, which the client waits for: a peer that leaves meanwhile is found
        // by the question that follows the watch.
        watchWhileHolding(call.sender);
        return true;
    }

    QString introspect(const QString &path) const override
    {
        // Conversation paths get an empty description, although their calls are answered in
        // handleMessage.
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
    // A peer is watched exactly while it holds a conversation, so that what the server keeps
    // for peers is bounded by the conversations open.
    void watchWhileHolding(const QString &peer)
    {
        const bool holds = state.holdsConversations(peer);
        // Nothing to do when the watch already matches: a peer's second Connect finds it watched,
        // and closing one of two conversations leaves it holding.
        if (holds == m_watched.contains(peer))
            return;
        if (!holds) {
            m_watched.remove(peer);
            m_peersGone.removeWatchedService(peer);
            return;
        }
        m_watched.insert(peer);
        m_peersGone.addWatchedService(peer);
        // A peer that left before the watch was in place is never reported: ask once.
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        ask << peer;
        // As a child of this object, a question still unanswered ends with it, so the lambda never
        // runs on a destroyed Object.
        auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
        QObject::connect(pending, &QDBusPendingCallWatcher::finished, this,
                         [this, peer](QDBusPendingCallWatcher *finished) {
                             const QDBusPendingReply<bool> owned = *finished;
                             // An error reply says nothing about the peer, so only a valid "false"
                             // ends its conversations.
                             if (owned.isValid() && !owned.value())
                                 forget(peer);
                             // Deleted later because the watcher is still emitting the signal that
                             // runs this lambda.
                             finished->deleteLater();
                         });
    }

    void forget(const QString &peer)
    {
        // The state must drop the conversations first: watchWhileHolding then sees that the peer
        // holds none and removes the watch. If both the watcher and the question report the same
        // peer, the second pass changes nothing.
        state.peerLeft(peer);
        watchWhileHolding(peer);
    }

    QDBusConnection m_bus;
    QDBusServiceWatcher m_peersGone;
    QSet<QString> m_watched;
};

// The object is built from m_bus, not from the moved-from parameter, so m_bus must stay declared
// before m_object.
DdeServer::DdeServer(QDBusConnection bus, const QString &service)
    : m_bus(std::move(bus))
    , m_busName(ddeBusName(service))
    , m_object(std::make_unique<Object>(m_bus))
{
}

DdeServer::~DdeServer()
{
    // Set only by a successful start, so a server that failed to start does not give up a name it
    // never got. The name goes before the object, so no client finds the name owned with nothing
    // behind it, and both go before m_object is destroyed.
    if (m_serving) {
        m_bus.unregisterService(m_busName);
        m_bus.unregisterObject(QString::fromLatin1(DdeServerPath), QDBusConnection::UnregisterTree);
    }
}

void DdeServer::addTopic(const QString &topic, ExecuteHandler onExecute, quint32 format)
{
    m_object->state.addTopic(topic, std::move(onExecute), format);
}

qsizetype DdeServer::openConversations() const
{
    return m_object->state.conversationCount();
}

DdeServer::StartResult DdeServer::start()
{
    if (m_busName.isEmpty())
        return StartResult::InvalidService;
    if (!m_bus.isConnected())
        return StartResult::NoBus;
    const QString path = QString::fromLatin1(DdeServerPath);
    // SubPath sends calls for paths below the server path to the same object, so a conversation
    // such as /org/pelarin/Dde/conversation/3 needs no registration of its own.
    if (!m_bus.registerVirtualObject(path, m_object.get(), QDBusConnection::SubPath))
        return StartResult::PathTaken;
    if (!m_bus.registerService(m_busName)) {
        // Undoes the registration above, which leaves the path free for another start.
        m_bus.unregisterObject(path, QDBusConnection::UnregisterTree);
        return StartResult::NameTaken;
    }
    m_serving = true;
    return StartResult::Serving;
}

void DdeServer::startOnceTheLoopRuns(std::function<StartResult()> start,
                                     std::function<void(StartResult)> failed)
{
    // A zero timer fires only from the event loop, which matters for the exit below:
    // QCoreApplication::exit has no effect before the loop runs. The application object must exist
    // by now, as it is the timer's context.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [start = std::move(start), failed = std::move(failed)] {
                           const StartResult result = start();
                           if (result == StartResult::NameTaken)
                               QCoreApplication::exit(0);
                           else if (result != StartResult::Serving)
                               failed(result);
                       });
}

} // namespace platform
