// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/dde/DdeServerState.h"
#include "platform/dde/DdeNames.h"
#include "tests/support/RowName.h"

#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = platform::DdeAnswer::Kind;

// Passes hand-made calls straight to DdeServerState and checks its answers. A conversation starts
// with Connect on the server's path, which returns a number and an object path; Execute and
// Terminate then go to that path and are accepted only from the peer that opened it. The table
// tries one call against a state with a single open conversation, and the last test follows three
// conversations to see how they end.
const QString Owner = QStringLiteral(":1.7");
const QString ServerPath = QString::fromLatin1(platform::DdeServerPath);
// The path that the first Connect on a fresh state returns. The rows are built before their state
// exists, so they rely on the numbering starting at 1; the test asserts this before it makes the
// row's call.
const QString Conversation = QStringLiteral("/org/pelarin/Dde/conversation/1");
const QString ServerInterface = QString::fromLatin1(platform::DdeServerInterface);
const QString ConversationInterface = QString::fromLatin1(platform::DdeConversationInterface);

struct CallCase {
    const char *name;
    platform::DdeCall call; // made after `Owner` opened conversation 1 on VERSES
    Kind kind;
    // Empty unless `kind` is Error.
    QString errorName;
    bool reachesHandler;
};

class DdeServerStateCall : public testing::TestWithParam<CallCase> {};

// The signature is given apart from the topic, so that a row can send a Connect with another
// argument type, such as an unsigned number with "u".
platform::DdeCall connectCall(const QString &sender, const QVariant &topic,
                              const char *signature = "s")
{
    return {sender,
            ServerPath,
            ServerInterface,
            QStringLiteral("Connect"),
            QString::fromLatin1(signature),
            {topic}};
}

TEST_P(DdeServerStateCall, IsAnsweredAsTheConversationRulesSay)
{
    platform::DdeServerState state;
    std::vector<QByteArray> received;
    // Registered as "Verses" but opened below as VERSES, so the setup also relies on topics
    // matching without regard to case.
    state.addTopic(
        QStringLiteral("Verses"),
        [&](const QByteArray &data, quint32) {
            received.push_back(data);
            return true;
        },
        0xc0de);
    // These are assertions, not expectations: without an open conversation the row's own call
    // would prove nothing.
    const platform::DdeAnswer opened = state.handle(connectCall(Owner, QStringLiteral("VERSES")));
    ASSERT_EQ(opened.kind, Kind::Reply);
    // The number given to addTopic comes back as the first argument of the reply, and the
    // conversation's path as the second.
    ASSERT_EQ(opened.arguments.value(0).toUInt(), 0xc0deu);
    ASSERT_EQ(opened.arguments.value(1).value<QDBusObjectPath>().path(), Conversation);

    const platform::DdeAnswer answer = state.handle(GetParam().call);
    EXPECT_EQ(answer.kind, GetParam().kind);
    EXPECT_EQ(answer.errorName, GetParam().errorName);
    // Connect does not call the handler, so the count comes from the row's call alone. A refused
    // call must leave it at 0, not merely answer with an error.
    EXPECT_EQ(received.size(), GetParam().reachesHandler ? 1u : 0u);
}

// The signature "ayu" is a byte array followed by an unsigned number. The number sent is 1
// although the topic was added with 0xc0de, so the accepted row also shows that the two need not
// agree.
platform::DdeCall execute(const QString &sender, const QString &path, const QByteArray &data)
{
    return {
        sender,    path, ConversationInterface, QStringLiteral("Execute"), QStringLiteral("ayu"),
        {data, 1u}};
}

const QString NoConversation = QString::fromLatin1(platform::DdeErrorNoConversation);

// A call with another interface or signature is NotOurs, while a well-formed call that breaks a
// rule is an Error. The chopped paths lose their final 1 and get a new ending:
// 18446744073709551617 is 2 to the power 64 plus 1, which would wrap round to 1 in 64 bits and
// reach the open conversation.
INSTANTIATE_TEST_SUITE_P(
    DdeServerState, DdeServerStateCall,
    testing::Values(
        CallCase{"ExecuteOnItsConversation",
                 execute(Owner, Conversation, "[GoTo(\"Job 1\")]"),
                 Kind::Reply,
                 {},
                 true},
        CallCase{"ExecuteByAnotherPeer", execute(QStringLiteral(":1.8"), Conversation, "x"),
                 Kind::Error, NoConversation, false},
        CallCase{"ExecuteOnAnUnknownConversation",
                 execute(Owner, QStringLiteral("/org/pelarin/Dde/conversation/2"), "x"),
                 Kind::Error, NoConversation, false},
        // The number as the server wrote it, not another spelling of it.
        CallCase{"LeadingZero", execute(Owner, Conversation.chopped(1) + QStringLiteral("01"), "x"),
                 Kind::Error, NoConversation, false},
        CallCase{
            "NumberTooLarge",
            execute(Owner, Conversation.chopped(1) + QStringLiteral("18446744073709551617"), "x"),
            Kind::Error, NoConversation, false},
        CallCase{"ExecuteTooLong", execute(Owner, Conversation, QByteArray(65, 'x')), Kind::Error,
                 QString::fromLatin1(platform::DdeErrorNotProcessed), false},
        CallCase{"ExecuteOfAnotherSignature",
                 {Owner,
                  Conversation,
                  ConversationInterface,
                  QStringLiteral("Execute"),
                  QStringLiteral("s"),
                  {QStringLiteral("x")}},
                 Kind::NotOurs,
                 {},
                 false},
        CallCase{"OtherInterface",
                 {Owner,
                  Conversation,
                  QStringLiteral("org.example.Other"),
                  QStringLiteral("Execute"),
                  QStringLiteral("ayu"),
                  {QByteArray("x"), 1u}},
                 Kind::NotOurs,
                 {},
                 false},
        CallCase{"ConnectToAnotherTopic", connectCall(Owner, QStringLiteral("OTHER")), Kind::Error,
                 QString::fromLatin1(platform::DdeErrorTopicRefused), false},
        CallCase{
            "ConnectOfAnotherSignature", connectCall(Owner, 1u, "u"), Kind::NotOurs, {}, false}),
    tests::RowName());

TEST(DdeServerState, ConversationsEndWithTerminateOrWhenTheirPeerLeaves)
{
    platform::DdeServerState state;
    state.addTopic(
        QStringLiteral("VERSES"), [](const QByteArray &, quint32) { return true; }, 1);
    const auto open = [&](const QString &peer) {
        return state.handle(connectCall(peer, QStringLiteral("VERSES")));
    };
    // Only the first path is kept, for Terminate. With the two opens that follow, Owner holds two
    // conversations and :1.8 holds one.
    const QString first = open(Owner).arguments.value(1).value<QDBusObjectPath>().path();
    open(Owner);
    open(QStringLiteral(":1.8"));

    const platform::DdeCall terminate{
        Owner, first, ConversationInterface, QStringLiteral("Terminate"), {}, {}};
    EXPECT_EQ(state.handle(terminate).kind, Kind::Reply);
    // The same call again finds its conversation gone, so ending one twice is an error and does
    // not touch Owner's other conversation.
    EXPECT_EQ(state.handle(terminate).errorName, NoConversation);
    // Three were opened and one was ended.
    EXPECT_EQ(state.conversationCount(), 2);

    // Ends what Owner still holds without a Terminate, and must leave the other peer's
    // conversation alone, so the count goes from 2 to 1.
    state.peerLeft(Owner);
    EXPECT_FALSE(state.holdsConversations(Owner));
    EXPECT_TRUE(state.holdsConversations(QStringLiteral(":1.8")));
    EXPECT_EQ(state.conversationCount(), 1);
}

} // namespace
