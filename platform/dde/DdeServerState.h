// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <functional>

namespace platform {

// An execute's data is a macro and its NUL; no macro a Bible program takes is this long.
inline constexpr qsizetype DdeMaxExecuteSize = 64;
// Open conversations one peer may hold at a time; a client needs one per press.
inline constexpr int DdeMaxConversationsPerPeer = 8;

// One call to the server's objects, as the bus delivered it.
struct DdeCall {
    QString sender; // the caller's unique bus name
    QString path;
    QString interface;
    QString member;
    QString signature; // of `arguments`, in D-Bus notation
    QVariantList arguments;
};

// How the server answers a call.
struct DdeAnswer {
    enum class Kind { NotOurs, Reply, Error };
    Kind kind = Kind::NotOurs;
    QVariantList arguments; // of a Reply
    QString errorName;      // of an Error
    QString errorMessage;
};

// What a server of DDE-style conversations knows and how it answers each call, with no bus:
// its topics, the open conversations and who holds them (see docs/dde-over-dbus.md).
class DdeServerState {
public:
    // Decides about one execute: its data and its format, as received (the format need not be
    // the conversation's). Returns true when the execute was processed, false to refuse it.
    using ExecuteHandler = std::function<bool(const QByteArray &data, quint32 format)>;

    // Accepts conversations on `topic` (case ignored), reporting `format` as their data format.
    void addTopic(const QString &topic, ExecuteHandler onExecute, quint32 format);

    // Answers one call: Connect on the server object, Execute and Terminate on a conversation.
    // An execute reaches its topic's handler only when the sender holds the conversation and
    // the data is at most DdeMaxExecuteSize bytes. Calls of other members or signatures are
    // NotOurs, except on a conversation path that the sender does not hold (NoConversation).
    DdeAnswer handle(const DdeCall &call);

    // `peer` has left the bus: its conversations end.
    void peerLeft(const QString &peer);

    // Whether `peer` holds an open conversation.
    bool holdsConversations(const QString &peer) const { return m_openByPeer.contains(peer); }
    // Open conversations of all peers.
    qsizetype conversationCount() const { return m_conversations.size(); }

private:
    struct Topic {
        ExecuteHandler onExecute;
        quint32 format;
    };
    struct Conversation {
        QString peer;
        QString topic; // folded
    };

    DdeAnswer connect(const DdeCall &call);
    void end(QHash<quint64, Conversation>::iterator conversation);

    QHash<QString, Topic> m_topics; // by folded name
    QHash<quint64, Conversation> m_conversations;
    QHash<QString, int> m_openByPeer; // [1, DdeMaxConversationsPerPeer]; peers with none absent
    quint64 m_lastId = 0;
};

} // namespace platform
