// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/DdeNames.h"
#include "platform/dde/DdeServerState.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// The server side of DDE-style conversations: offers one service and its topics on a bus
// connection, as docs/dde-over-dbus.md lays down. One server per connection. A peer holds at
// most DdeMaxConversationsPerPeer conversations; executes longer than DdeMaxExecuteSize are
// refused before any handler sees them; a peer's conversations end when it leaves the bus.
class DdeServer {
public:
    using ExecuteHandler = DdeServerState::ExecuteHandler;

    DdeServer(QDBusConnection bus, const QString &service);
    // Stops serving: gives up the name and the object.
    ~DdeServer();

    DdeServer(const DdeServer &) = delete;
    DdeServer &operator=(const DdeServer &) = delete;

    // Accepts conversations on `topic` (case ignored), reporting `format` as their data format;
    // every execute on them goes to `onExecute`.
    // Other topics are refused. Add topics before start.
    void addTopic(const QString &topic, ExecuteHandler onExecute, quint32 format = CF_TEXT);

    enum class StartResult { Serving, NameTaken, PathTaken, NoBus, InvalidService };
    // Registers the object, then asks for the service's bus name without queueing, so that a
    // client that sees the name owned can connect at once. On NameTaken nothing is held;
    // PathTaken means this connection already serves another object at the server path.
    StartResult start();

    // Conversations open now, of all peers.
    qsizetype openConversations() const;

    // Runs `start` once the event loop runs, so that a client that sees the name appear is
    // answered at once; programs that start a server wait for that moment. When another
    // instance took the name first, the program ends with status 0 and that instance keeps
    // serving; any other result but Serving goes to `failed`.
    static void startOnceTheLoopRuns(std::function<StartResult()> start,
                                     std::function<void(StartResult)> failed);

private:
    class Object;
    QDBusConnection m_bus;
    QString m_busName;
    std::unique_ptr<Object> m_object;
    bool m_serving = false;
};

} // namespace platform
