// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The conversation side of a bridge on a private bus, with a client of its own connection.

#include "bible-programs/bridges/Bridge.h"
#include "platform/dde/DdeNames.h"
#include "tests/support/RowName.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;

// Runs a BridgeService and its client in one thread, on two connections to the same bus. execute()
// opens a conversation with Connect, sends one Execute to the object path it got back, and turns
// the answer into an error name; wait() keeps the event loop turning meanwhile. An accepted
// passage reaches `received` through the service's first callback, and the second lets a test say
// through `needed` whether the service may leave.
class BridgeService : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(service.start(), platform::DdeServer::StartResult::Serving); }
    void TearDown() override { QDBusConnection::disconnectFromBus(m_client.name()); }

    // Opens a conversation on VERSES and sends one execute; gives the error's name, or "" when
    // the execute was processed.
    QString execute(const QByteArray &data, quint32 format = platform::CF_TEXT)
    {
        QDBusMessage connect = QDBusMessage::createMethodCall(
            platform::ddeBusName(QStringLiteral("QVWIN")),
            QString::fromLatin1(platform::DdeServerPath),
            QString::fromLatin1(platform::DdeServerInterface), QStringLiteral("Connect"));
        connect << QStringLiteral("VERSES");
        const QDBusMessage opened = wait(m_client.asyncCall(connect));
        EXPECT_EQ(opened.type(), QDBusMessage::ReplyMessage);
        // EXPECT_EQ records a failure but goes on, and an error reply need not have the second
        // argument that is read below.
        if (opened.type() != QDBusMessage::ReplyMessage)
            return opened.errorName();
        // Addressed to the sender of the reply, so the Execute goes to the very connection that
        // opened the conversation. The second value of the reply is the conversation's object
        // path.
        QDBusMessage call = QDBusMessage::createMethodCall(
            opened.service(), opened.arguments().at(1).value<QDBusObjectPath>().path(),
            QString::fromLatin1(platform::DdeConversationInterface), QStringLiteral("Execute"));
        call << data << format;
        const QDBusMessage answer = wait(m_client.asyncCall(call));
        return answer.type() == QDBusMessage::ErrorMessage ? answer.errorName() : QString();
    }

    static QDBusMessage wait(const QDBusPendingCall &call)
    {
        // The server answers from this thread's event loop.
        QDBusPendingCallWatcher watcher(call);
        // Bounds the wait, so a service that never answers cannot hang the test.
        const QDeadlineTimer deadline(5s);
        while (!watcher.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return watcher.reply();
    }

    std::optional<bridges::Reading> received;
    bool needed = true;
    // Declared after `received` and `needed`, which its callbacks use: members are destroyed in
    // reverse order, so the service goes first.
    bridges::BridgeService service{QDBusConnection::sessionBus(),
                                   [this](const bridges::Reading &reading) { received = reading; },
                                   [this] { return needed; }, 100ms};

private:
    // A connection apart from the shared sessionBus() that the service uses, so the client has a
    // bus name of its own and its calls come in as another program's would.
    QDBusConnection m_client =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
};

TEST_F(BridgeService, TakesAPassageAndHandsItOn)
{
    // The written \0 counts as part of the data: QByteArrayLiteral leaves out only the NUL that
    // the compiler adds. The NoNul case below shows that the execute is refused without it.
    EXPECT_EQ(execute(QByteArrayLiteral("[GoTo(\"Obadiah, Jonah\")]\0")), QString());
    const QDeadlineTimer deadline(5s);
    // The reading may be handed on after the execute is answered, so its arrival is waited for
    // separately.
    while (!received && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->text, QStringLiteral("Obadiah, Jonah"));
    // A book alone stands for all its chapters: Obadiah gives 1..1 and Jonah 1..4, in the order of
    // the text.
    EXPECT_EQ(
        received->spans,
        (std::vector<reading::ChapterSpan>{{"Obadiah", "Obad", 1, 1}, {"Jonah", "Jonah", 1, 4}}));
}

struct RefusedCase {
    const char *name;
    QByteArray data;
    quint32 format;
};

class BridgeServiceRefuses :
    public BridgeService,
    public testing::WithParamInterface<RefusedCase> {};

TEST_P(BridgeServiceRefuses, WhatNamesNoPassage)
{
    // A refusal must come back as the not-processed error. An empty name would mean that the
    // execute was taken.
    EXPECT_EQ(execute(GetParam().data, GetParam().format),
              QString::fromLatin1(platform::DdeErrorNotProcessed));
    // Lets a reading that was handed on despite the error show itself before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(received);
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, BridgeServiceRefuses,
    testing::Values(
        // Pelarin sends nothing on 29 February; a program that did must not move the reader.
        RefusedCase{"LeapDay", QByteArrayLiteral("[GoTo(\"Leap Year\")]\0"), platform::CF_TEXT},
        RefusedCase{"PastTheBooksEnd", QByteArrayLiteral("[GoTo(\"Genesis 51\")]\0"),
                    platform::CF_TEXT},
        RefusedCase{"NoNul", QByteArrayLiteral("[GoTo(\"Genesis 1-4\")]"), platform::CF_TEXT},
        RefusedCase{"OtherMacro", QByteArrayLiteral("[Open(\"Genesis 1-4\")]\0"),
                    platform::CF_TEXT},
        RefusedCase{"OtherFormat", QByteArrayLiteral("[GoTo(\"Genesis 1-4\")]\0"), 13}),
    tests::RowName());

TEST_F(BridgeService, LeavesOnlyOnceItIsNoLongerNeeded)
{
    // Idle for several periods while needed; then no longer needed.
    QTimer::singleShot(350ms, [this] { needed = false; });
    // A service that never leaves ends the loop here with 2, so the test fails instead of hanging.
    QTimer::singleShot(5s, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // The change comes at 350 ms, after three idle periods of 100 ms. Had the service left in one
    // of those, `needed` would still be true here.
    EXPECT_FALSE(needed);
}

} // namespace
