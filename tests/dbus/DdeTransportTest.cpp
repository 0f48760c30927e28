// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The conversation over the session bus, against a peer written from docs/dde-over-dbus.md
// alone, in a thread and on a connection of its own.

#include "link/VerseLink.h"
#include "platform/dde/DBusDdeTransport.h"
#include "platform/dde/TDdeClientConv.h"
#include "tests/dbus/EventThread.h"
#include "tests/support/Await.h"
#include "tests/support/FakeDde.h"
#include "tests/support/Press.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What reached the peer, one call each.
struct Arrival {
    QString member;
    QString topic;      // Connect
    QByteArray data;    // Execute
    quint32 format = 0; // Execute
    bool replyRequired = false;
};

// The peer moves into the PeerServer's thread, so handleMessage runs there while the test reads
// the arrivals from its own. The list of arrivals is shared under the mutex, and a hanging call
// blocks the peer's thread, not the test's.
class RawPeer final : public QDBusVirtualObject {
public:
    // These three are read in the peer's thread without a lock, so a test sets them before it
    // constructs the PeerServer.
    quint32 format = 1;
    bool hangInConnect = false;
    bool hangInExecute = false;

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        Arrival arrival{message.member(), {}, {}, 0, message.isReplyRequired()};
        if (message.member() == QLatin1String("Connect"))
            arrival.topic = message.arguments().value(0).toString();
        if (message.member() == QLatin1String("Execute")) {
            arrival.data = message.arguments().value(0).toByteArray();
            arrival.format = message.arguments().value(1).toUInt();
        }
        // Recorded before a call can hang, so that waitFor sees a call the peer is still holding.
        record(arrival);

        if (message.member() == QLatin1String("Connect")) {
            // Blocks the peer's event loop, so later messages queue behind this one. The
            // ten-second bound lets the thread finish when a test ends without a release.
            if (hangInConnect)
                m_release.tryAcquire(1, 10000);
            // The comparison minds case: "Verses" would be refused like "OTHER".
            if (arrival.topic != QLatin1String("VERSES")) {
                connection.send(message.createErrorReply(
                    QStringLiteral("org.pelarin.Dde.Error.TopicRefused"), QStringLiteral("no")));
                return true;
            }
            // The answer carries the format first and the conversation's path second. Every
            // accepted connect gets the same path, which the SubPath registration routes back
            // here.
            connection.send(message.createReply({QVariant::fromValue(format),
                                                 QVariant::fromValue(QDBusObjectPath(QStringLiteral(
                                                     "/org/pelarin/Dde/conversation/1")))}));
            return true;
        }
        if (message.member() == QLatin1String("Execute") && hangInExecute)
            m_release.tryAcquire(1, 10000);
        // Terminate and an execute asked to be answered get an empty reply. One-way calls get
        // none.
        if (message.isReplyRequired())
            connection.send(message.createReply());
        // True tells QtDBus that the message is dealt with, so it sends no error reply of its own.
        return true;
    }

    QString introspect(const QString &) const override { return {}; }

    // Lets a hanging call go on.
    void release() { m_release.release(); }

    // The calls that arrived, once `count` of them have, waiting at most `deadline`.
    std::vector<Arrival> waitFor(std::size_t count, std::chrono::milliseconds deadline)
    {
        std::unique_lock lock(m_mutex);
        // On a timeout the arrivals so far are returned, so callers check the size themselves. A
        // count higher than expected turns this into a wait for calls that should not come.
        m_arrived.wait_for(lock, deadline, [&] { return m_arrivals.size() >= count; });
        return m_arrivals;
    }

private:
    void record(const Arrival &arrival)
    {
        {
            std::lock_guard lock(m_mutex);
            m_arrivals.push_back(arrival);
        }
        // Notified after the lock is dropped, so that the woken waiter does not run straight into
        // the mutex.
        m_arrived.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Arrival> m_arrivals;
    // Starts without a permit. A release that comes before the hang is kept and lets the next
    // hanging call through at once.
    QSemaphore m_release;
};

// Serves `busName` with `peer` from a thread of its own.
class PeerServer {
public:
    // EventThread returns once the first function has run, so the name is claimed, or has failed
    // to be, before the constructor ends. The peer must outlive this object, because it goes back
    // to the application's thread when the loop ends.
    PeerServer(RawPeer &peer, const QString &busName)
        : m_thread(
            [&] {
                QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                    QStringLiteral("peer"));
                // The object is registered before the name is claimed, so that whoever finds the
                // name finds the object behind it.
                bus.registerVirtualObject(QStringLiteral("/org/pelarin/Dde"), &peer,
                                          QDBusConnection::SubPath);
                m_serving = bus.registerService(busName);
            },
            [] { QDBusConnection::disconnectFromBus(QStringLiteral("peer")); }, &peer)
    {
    }
    bool serving() const { return m_serving; }

private:
    // Declared before m_thread because the thread's set-up writes it during construction. In the
    // other order this initializer would run afterwards and put false over the result.
    bool m_serving = false;
    EventThread m_thread;
};

// The conversation holds on to the transport and the launcher, and the launcher to the log, so
// each is declared after what it uses and destroyed before it.
struct Conversation : testing::Test {
    fakes::CallLog log;
    fakes::FakeLauncher launcher{log};
    platform::DBusDdeTransport transport{QDBusConnection::sessionBus()};
    platform::TDdeClientConv conversation{transport, launcher};
    RawPeer peer;
};

const QString QvwinName = QStringLiteral("org.pelarin.Dde.QVWIN");

TEST_F(Conversation, PressOnTheFirstOfJanuarySendsExactlyTheMacroAndANul)
{
    PeerServer server(peer, QvwinName);
    ASSERT_TRUE(server.serving());

    ASSERT_TRUE(await::press(conversation, launcher, "c:\\qvwin", QStringLiteral("Genesis 1-4")));

    // The last two calls are one-way, so the press can return before the peer has them.
    const std::vector<Arrival> arrivals = peer.waitFor(3, 5s);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[0].member, QStringLiteral("Connect"));
    EXPECT_EQ(arrivals[0].topic, QStringLiteral("VERSES"));
    EXPECT_EQ(arrivals[1].member, QStringLiteral("Execute"));
    // The length is given because QByteArray would otherwise stop at the NUL: 21 characters of
    // macro and the NUL make 22.
    EXPECT_EQ(arrivals[1].data, QByteArray("[GoTo(\"Genesis 1-4\")]\0", 22));
    EXPECT_EQ(arrivals[1].data.size(), 22);
    EXPECT_EQ(arrivals[1].format, 1u);
    EXPECT_EQ(arrivals[2].member, QStringLiteral("Terminate"));
    // Only Connect is answered: execute and terminate are one-way.
    EXPECT_TRUE(arrivals[0].replyRequired);
    EXPECT_FALSE(arrivals[1].replyRequired);
    EXPECT_FALSE(arrivals[2].replyRequired);
}

TEST_F(Conversation, CarriesTheFormatTheServerNames)
{
    // Differs from the peer's default of 1, so a client with a fixed format would be found out.
    peer.format = 0xc0de;
    PeerServer server(peer, QvwinName);
    conversation.setConnectMode(platform::ddeManual);
    conversation.setLink(QStringLiteral("QVWIN"), QStringLiteral("VERSES"));

    ASSERT_EQ(await::openLink(conversation), true);
    EXPECT_EQ(conversation.dataFormat(), 0xc0deu);
    EXPECT_TRUE(conversation.executeMacro("[GoTo(\"Ruth 1-4\")]"));

    const std::vector<Arrival> arrivals = peer.waitFor(2, 5s);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1].format, 0xc0deu);
}

TEST_F(Conversation, NamesGoOutInUpperCase)
{
    PeerServer server(peer, QvwinName);
    conversation.setConnectMode(platform::ddeManual);
    conversation.setLink(QStringLiteral("qvWin"), QStringLiteral("Verses"));

    // The peer owns the upper-case bus name and bus names mind case, so a successful open already
    // proves the service part. The topic is checked below.
    EXPECT_EQ(await::openLink(conversation), true);

    const std::vector<Arrival> arrivals = peer.waitFor(1, 5s);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].topic, QStringLiteral("VERSES"));
}

TEST_F(Conversation, ARefusedTopicSendsNothing)
{
    PeerServer server(peer, QvwinName);
    conversation.setConnectMode(platform::ddeManual);
    conversation.setLink(QStringLiteral("QVWIN"), QStringLiteral("OTHER"));

    EXPECT_EQ(await::openLink(conversation), false);
    // Without a conversation the macro must fail and the close must send no Terminate. Either
    // would show up as a third arrival.
    EXPECT_FALSE(conversation.executeMacro("[GoTo(\"Ruth 1-4\")]"));
    conversation.closeLink();

    // The fallback start came between the two asks, and nothing followed them.
    EXPECT_THAT(log, testing::ElementsAre("winExec(QVWIN OTHER, 7)"));
    // Asks for one more call than expected, which gives a stray one 300 ms to turn up. Two is the
    // right result.
    const std::vector<Arrival> arrivals = peer.waitFor(3, 300ms);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].member, QStringLiteral("Connect"));
    EXPECT_EQ(arrivals[1].member, QStringLiteral("Connect"));
}

TEST_F(Conversation, AMissingServerFailsAtOnce)
{
    const auto begin = Clock::now();
    EXPECT_EQ(await::connect(transport, QStringLiteral("QVWIN"), QStringLiteral("VERSES")),
              nullptr);
    // Far below the one-second bound of a connect, so the failure comes from the bus's answer and
    // not from a timeout.
    EXPECT_LT(Clock::now() - begin, 200ms);
}

// The private bus knows how to start a server for AUTOSTARTPROBE: a program that leaves a
// mark. Asking for the service must not start it.
TEST_F(Conversation, ConnectDoesNotLetTheBusStartTheServer)
{
    const QString mark = QStringLiteral(PELARIN_TEST_AUTOSTART_MARK);
    // A mark left by an earlier run would make the check below fail.
    QFile::remove(mark);

    EXPECT_EQ(await::connect(transport, QStringLiteral("AUTOSTARTPROBE"), QStringLiteral("VERSES")),
              nullptr);
    EXPECT_FALSE(QFile::exists(mark));

    // The same call with auto-start does start it: the probe works.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.pelarin.Dde.AUTOSTARTPROBE"), QStringLiteral("/org/pelarin/Dde"),
        QStringLiteral("org.pelarin.Dde.Server"), QStringLiteral("Connect"));
    call << QStringLiteral("VERSES");
    // The reply is ignored: what counts is whether the mark appears. Auto-start is on by default
    // for a method call.
    QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    EXPECT_TRUE(QFile::exists(mark));
    QFile::remove(mark);
}

// The connect's bound holds, and it is the event loop that waits, not the caller.
TEST_F(Conversation, AHungServerFailsTheConnectAfterAboutASecondWithoutBlocking)
{
    peer.hangInConnect = true;
    PeerServer server(peer, QvwinName);

    QObject context;
    std::optional<Clock::duration> spent;
    const auto begin = Clock::now();
    bool gotConversation = false;
    transport.connect(QStringLiteral("QVWIN"), QStringLiteral("VERSES"), &context,
                      [&](std::unique_ptr<platform::DdeConversation> c) {
                          gotConversation = c != nullptr;
                          spent = Clock::now() - begin;
                      });
    // Taken before the event loop runs, so it measures the call to connect alone.
    const auto returned = Clock::now() - begin;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spent.has_value(); }, 5000));
    // Released after the client has given up, so the peer's acceptance arrives too late to be
    // used.
    peer.release();

    EXPECT_LT(returned, 50ms);
    ASSERT_TRUE(spent);
    EXPECT_FALSE(gotConversation);
    EXPECT_GE(*spent, 900ms);
    EXPECT_LT(*spent, 1500ms);

    // The server opened a conversation for the connect after all: it is ended, not left to
    // count against this client's limit at the server.
    std::vector<Arrival> arrivals;
    // Polls with a zero deadline so that this thread's event loop keeps running between looks. A
    // blocking waitFor would stop it for the whole wait.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return (arrivals = peer.waitFor(2, 0ms)).size() >= 2; }, 5000));
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1].member, QStringLiteral("Terminate"));
    EXPECT_FALSE(arrivals[1].replyRequired);
}

TEST_F(Conversation, AServerThatAnswersLateDoesNotDelayThePress)
{
    peer.hangInExecute = true;
    PeerServer server(peer, QvwinName);

    const auto begin = Clock::now();
    ASSERT_TRUE(await::press(conversation, launcher, "c:\\qvwin", QStringLiteral("Genesis 5-8")));
    const auto spent = Clock::now() - begin;

    // The peer holds the execute until released; the press was over long before.
    ASSERT_EQ(peer.waitFor(2, 5s).size(), 2u);
    EXPECT_LT(spent, 300ms);
    peer.release();
    const std::vector<Arrival> arrivals = peer.waitFor(3, 5s);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[1].data, QByteArray("[GoTo(\"Genesis 5-8\")]\0", 22));
    EXPECT_EQ(arrivals[2].member, QStringLiteral("Terminate"));
}

} // namespace
