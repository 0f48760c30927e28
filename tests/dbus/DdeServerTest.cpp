// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The server side under what any local program may send it: oversized executes, more
// conversations than a client needs, peers that leave without a word. The server serves on the
// test's own session connection; each peer is a connection of its own, whose calls wait with
// the event loop running so that the server answers meanwhile.

#include "platform/dde/DdeServer.h"
#include "tests/support/Poll.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

const QString Service = QStringLiteral("FLOODTEST");

class Peer {
public:
    explicit Peer(const char *name)
        : m_name(QString::fromLatin1(name))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name))
    {
    }
    ~Peer() { leave(); }

    void leave()
    {
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_name);
    }

    QDBusMessage connect(const QString &topic = QStringLiteral("VERSES"))
    {
        return m_bus.call(connectMessage(topic), QDBus::BlockWithGui, 5000);
    }

    // The conversation path of an accepted connect.
    static QString path(const QDBusMessage &reply)
    {
        return reply.arguments().value(1).value<QDBusObjectPath>().path();
    }

    QDBusMessage execute(const QString &conversation, const QByteArray &data)
    {
        return call(conversation, QString::fromLatin1(platform::DdeConversationInterface),
                    QStringLiteral("Execute"), {data, QVariant::fromValue(platform::CF_TEXT)});
    }

    // Sends a connect without waiting for its answer, and makes sure it has left.
    void connectAndGo()
    {
        m_bus.send(connectMessage(QStringLiteral("VERSES")));
        // The bus answers in order: once it has answered this, it has the connect.
        m_bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        leave();
    }

    QDBusMessage terminate(const QString &conversation)
    {
        return call(conversation, QString::fromLatin1(platform::DdeConversationInterface),
                    QStringLiteral("Terminate"), {});
    }

private:
    static QDBusMessage connectMessage(const QString &topic)
    {
        return message(QString::fromLatin1(platform::DdeServerPath),
                       QString::fromLatin1(platform::DdeServerInterface), QStringLiteral("Connect"),
                       {topic});
    }

    static QDBusMessage message(const QString &path, const QString &interface,
                                const QString &member, const QVariantList &arguments)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(platform::ddeBusName(Service), path, interface, member);
        message.setArguments(arguments);
        message.setAutoStartService(false);
        return message;
    }

    QDBusMessage call(const QString &path, const QString &interface, const QString &member,
                      const QVariantList &arguments)
    {
        return m_bus.call(message(path, interface, member, arguments), QDBus::BlockWithGui, 5000);
    }

    QString m_name;
    QDBusConnection m_bus;
};

struct DdeServerLimits : testing::Test {
    void SetUp() override
    {
        server.addTopic(QStringLiteral("VERSES"), [this](const QByteArray &data, quint32) {
            received.push_back(data);
            return true;
        });
        ASSERT_EQ(server.start(), platform::DdeServer::StartResult::Serving);
    }

    // Whether the server comes to hold `count` conversations within five seconds.
    bool holdsSoon(qsizetype count)
    {
        return tests::pollUntil(5s, [&] {
            QCoreApplication::processEvents();
            return server.openConversations() == count;
        });
    }

    platform::DdeServer server{QDBusConnection::sessionBus(), Service};
    std::vector<QByteArray> received;
};

QString errorName(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QStringLiteral("none");
}

TEST_F(DdeServerLimits, ExecutesLongerThanAMacroCanBeAreRefusedUnseen)
{
    Peer peer("peer");
    const QString conversation = Peer::path(peer.connect());
    ASSERT_FALSE(conversation.isEmpty());

    const QByteArray longest(platform::DdeMaxExecuteSize, 'x');
    EXPECT_EQ(errorName(peer.execute(conversation, longest)), QStringLiteral("none"));
    for (const qsizetype size : {platform::DdeMaxExecuteSize + 1, qsizetype(1) << 20}) {
        EXPECT_EQ(errorName(peer.execute(conversation, QByteArray(size, 'x'))),
                  QStringLiteral("org.pelarin.Dde.Error.NotProcessed"))
            << size << " bytes";
    }
    EXPECT_EQ(received, std::vector<QByteArray>{longest});
}

TEST_F(DdeServerLimits, APeerHoldsAtMostEightConversations)
{
    Peer greedy("greedy");
    std::vector<QString> held;
    for (int i = 0; i < platform::DdeMaxConversationsPerPeer; ++i) {
        const QDBusMessage reply = greedy.connect();
        ASSERT_EQ(errorName(reply), QStringLiteral("none")) << "connect " << i;
        held.push_back(Peer::path(reply));
    }
    EXPECT_EQ(errorName(greedy.connect()),
              QStringLiteral("org.pelarin.Dde.Error.TooManyConversations"));
    // A refused topic stays refused for its own reason.
    EXPECT_EQ(errorName(greedy.connect(QStringLiteral("OTHER"))),
              QStringLiteral("org.pelarin.Dde.Error.TopicRefused"));

    // Another peer is not held back by the first, and the first gets a place back once it
    // ends a conversation.
    Peer other("other");
    EXPECT_EQ(errorName(other.connect()), QStringLiteral("none"));
    EXPECT_EQ(errorName(greedy.terminate(held.back())), QStringLiteral("none"));
    const QDBusMessage again = greedy.connect();
    EXPECT_EQ(errorName(again), QStringLiteral("none"));
    // Every conversation still works, and the ended one is gone.
    held.back() = Peer::path(again);
    for (const QString &conversation : held)
        EXPECT_EQ(errorName(greedy.execute(conversation, "[GoTo(\"Ruth 1-4\")]")),
                  QStringLiteral("none"));
    EXPECT_EQ(server.openConversations(), platform::DdeMaxConversationsPerPeer + 1);
}

TEST_F(DdeServerLimits, APeerThatEndsOrLeavesLeavesNothingBehind)
{
    Peer tidy("tidy");
    const QString conversation = Peer::path(tidy.connect());
    EXPECT_EQ(errorName(tidy.terminate(conversation)), QStringLiteral("none"));
    EXPECT_EQ(errorName(tidy.terminate(conversation)),
              QStringLiteral("org.pelarin.Dde.Error.NoConversation"));
    EXPECT_EQ(server.openConversations(), 0);

    Peer gone("gone");
    for (int i = 0; i < platform::DdeMaxConversationsPerPeer; ++i)
        ASSERT_EQ(errorName(gone.connect()), QStringLiteral("none"));
    ASSERT_EQ(server.openConversations(), platform::DdeMaxConversationsPerPeer);
    gone.leave();
    EXPECT_TRUE(holdsSoon(0)) << server.openConversations() << " still open";

    // A peer gone before the server took note of it: no word of its leaving is to come.
    Peer hasty("hasty");
    hasty.connectAndGo();
    Peer witness("witness");
    // Answered after the hasty connect, which came first.
    ASSERT_EQ(errorName(witness.connect()), QStringLiteral("none"));
    EXPECT_TRUE(holdsSoon(1)) << server.openConversations() << " open";
}

} // namespace
