// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DdeServerState.h"

#include "platform/dde/DdeNames.h"

#include <QDBusObjectPath>

#include <optional>

namespace platform {

namespace {

// Answers calls from tables in memory, sorting them by path: the server path leads to connect,
// which checks the topic and the peer's count and hands out a number; a conversation path is
// turned back into that number and its holder compared with the sender. Execute then finds its
// handler through the topic name kept in the conversation. The count in m_openByPeer must match
// the peer's entries in m_conversations, so connect, end and peerLeft change both together. Topics
// must be added before a client can connect to them.
DdeAnswer error(const char *name, const char *message)
{
    return {DdeAnswer::Kind::Error, {}, QString::fromLatin1(name), QString::fromLatin1(message)};
}

// The conversation number at the end of `path`, written as the server writes it (no sign, no
// leading zero); nothing for any other path.
std::optional<quint64> conversationId(const QString &path)
{
    const QLatin1String prefix(DdeConversationPathPrefix);
    if (!path.startsWith(prefix))
        return std::nullopt;
    const QStringView digits = QStringView(path).mid(prefix.size());
    // Numbers start at 1, so "0" is turned away along with "07", and each conversation has one
    // path only.
    if (digits.isEmpty() || digits.front() == QLatin1Char('0'))
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // All digits can still overflow: 18446744073709551616 is one past the largest quint64 and
    // clears ok.
    const quint64 id = digits.toULongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

} // namespace

void DdeServerState::addTopic(const QString &topic, ExecuteHandler onExecute, quint32 format)
{
    // A topic added again under any case replaces the earlier one, also for conversations already
    // open, since they keep just the folded name.
    m_topics.insert(foldDdeName(topic), {std::move(onExecute), format});
}

DdeAnswer DdeServerState::handle(const DdeCall &call)
{
    if (call.path == QLatin1String(DdeServerPath)) {
        // The signature check is what lets connect read argument 0 without testing the list's
        // length.
        if (call.interface != QLatin1String(DdeServerInterface)
            || call.member != QLatin1String("Connect") || call.signature != QLatin1String("s"))
            return {};
        return connect(call);
    }
    if (!call.path.startsWith(QLatin1String(DdeConversationPathPrefix))
        || call.interface != QLatin1String(DdeConversationInterface))
        return {};

    const std::optional<quint64> id = conversationId(call.path);
    // A malformed path and an unknown number both become end(), so they get the same answer as
    // another peer's conversation.
    const auto conversation = id ? m_conversations.find(*id) : m_conversations.end();
    // Only the client that opened a conversation may use it.
    if (conversation == m_conversations.end() || conversation->peer != call.sender)
        return error(DdeErrorNoConversation, "No such conversation");

    if (call.member == QLatin1String("Execute") && call.signature == QLatin1String("ayu")) {
        const QByteArray data = call.arguments.at(0).toByteArray();
        // Refused unseen: what no macro can be never reaches the program.
        if (data.size() > DdeMaxExecuteSize)
            return error(DdeErrorNotProcessed, "The execute was not processed");
        // The handler may add topics; the conversation's own stays where it is.
        const Topic topic = m_topics.value(conversation->topic);
        // This runs on a copy of the topic, so a handler that replaces its own entry does not
        // destroy the function being run.
        if (!topic.onExecute(data, call.arguments.at(1).toUInt()))
            return error(DdeErrorNotProcessed, "The execute was not processed");
        return {DdeAnswer::Kind::Reply, {}, {}, {}};
    }
    if (call.member == QLatin1String("Terminate") && call.signature.isEmpty()) {
        end(conversation);
        return {DdeAnswer::Kind::Reply, {}, {}, {}};
    }
    return {};
}

void DdeServerState::peerLeft(const QString &peer)
{
    // A peer without an entry holds nothing, which spares the scan over all conversations.
    if (!m_openByPeer.remove(peer))
        return;
    m_conversations.removeIf([&](const auto &entry) { return entry.value().peer == peer; });
}

DdeAnswer DdeServerState::connect(const DdeCall &call)
{
    const QString topic = foldDdeName(call.arguments.at(0).toString());
    const auto found = m_topics.constFind(topic);
    if (found == m_topics.cend())
        return error(DdeErrorTopicRefused, "Topic not served");
    // Creates a count of 0 for a new peer, raised to 1 below. The topic is checked before this, so
    // a refused topic leaves no zero entry that holdsConversations would take for a holder.
    int &open = m_openByPeer[call.sender];
    if (open == DdeMaxConversationsPerPeer)
        return error(DdeErrorTooManyConversations, "Too many open conversations");
    ++open;
    // Numbers are not reused after a conversation ends, so an old path cannot reach a newer
    // conversation.
    const quint64 id = ++m_lastId;
    m_conversations.insert(id, {call.sender, topic});
    const QDBusObjectPath path(QLatin1String(DdeConversationPathPrefix) + QString::number(id));
    return {DdeAnswer::Kind::Reply,
            {QVariant::fromValue(found->format), QVariant::fromValue(path)},
            {},
            {}};
}

void DdeServerState::end(QHash<quint64, Conversation>::iterator conversation)
{
    const auto open = m_openByPeer.find(conversation->peer);
    // The entry goes at zero because its mere presence means that the peer holds something.
    if (--*open == 0)
        m_openByPeer.erase(open);
    m_conversations.erase(conversation);
}

} // namespace platform
