// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The Xiphos bridge against a stand-in for Xiphos's remote interface on a private bus: what
// it sends, when, and how often it starts the program.

#include "bible-programs/bridges/XiphosBridge.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;

// Xiphos's remote interface as Xiphos 4.2 offers it. It answers getCurrentReference with an
// empty text for its first `silentAnswers` questions, as a Xiphos that is still starting does.
class FakeXiphos : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xiphos.remote")

public:
    int silentAnswers = 0;
    bool answered = false;       // it has answered with a reference
    QStringList references;      // what setCurrentReference received, in order
    bool calledTooEarly = false; // setCurrentReference came before it had answered

public slots:
    QString getCurrentReference()
    {
        if (silentAnswers > 0) {
            --silentAnswers;
            return {};
        }
        answered = true;
        return QStringLiteral("Rom 8:28");
    }
    void setCurrentReference(const QString &reference)
    {
        calledTooEarly = calledTooEarly || !answered;
        references << reference;
    }
};

struct ReaderLog : bridges::Fallback {
    QStringList shown; // "<reading> | <note>"
    void showReading(const QString &reading, const QString &note) override
    {
        shown << reading + QStringLiteral(" | ") + note;
    }
    bool isOpen() const override { return !shown.isEmpty(); }
};

bool spinUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 5s)
{
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

bridges::Reading reading(const char *text)
{
    return {QString::fromLatin1(text), *reading::chapterSpans(text)};
}

class XiphosBridge : public testing::Test {
protected:
    void TearDown() override
    {
        leaveTheBus();
        QDBusConnection::disconnectFromBus(m_xiphosBus.name());
    }

    // What a started Xiphos does: it comes onto the bus (here at once).
    void comeOntoTheBus()
    {
        ASSERT_TRUE(m_xiphosBus.registerObject(QStringLiteral("/org/xiphos/remote/ipc"), &xiphos,
                                               QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_xiphosBus.registerService(QStringLiteral("org.xiphos.remote")));
    }

    void leaveTheBus()
    {
        m_xiphosBus.unregisterObject(QStringLiteral("/org/xiphos/remote/ipc"));
        m_xiphosBus.unregisterService(QStringLiteral("org.xiphos.remote"));
    }

    bridges::XiphosBridge make(QString program = QStringLiteral("/usr/bin/xiphos"),
                               bridges::XiphosBridge::Times times = {})
    {
        return bridges::XiphosBridge(
            QDBusConnection::sessionBus(), std::move(program), reader,
            [this](const QString &, const QStringList &arguments) {
                starts << arguments.join(QLatin1Char('|'));
                if (startComesOntoTheBus)
                    comeOntoTheBus();
                return true;
            },
            times);
    }

    FakeXiphos xiphos;
    ReaderLog reader;
    QStringList starts;
    bool startComesOntoTheBus = true;

private:
    QDBusConnection m_xiphosBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("xiphos"));
};

TEST_F(XiphosBridge, RunningXiphosGetsTheVerseListThenTheFirstChapter)
{
    comeOntoTheBus();
    auto bridge = make();
    bridge.open(reading("Obadiah, Jonah"));
    ASSERT_TRUE(spinUntil([&] { return xiphos.references.size() == 2; }));
    EXPECT_EQ(xiphos.references,
              (QStringList{QStringLiteral("sword:///Obad 1-1; Jonah 1-4"),
                           QStringLiteral("sword:///Obad 1")}));
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_TRUE(bridge.isNeeded());
}

TEST_F(XiphosBridge, StartsOnceAndSpeaksOnlyOnceXiphosAnswers)
{
    // Its name is owned at once, but it answers with nothing for a while.
    xiphos.silentAnswers = 3;
    auto bridge = make();
    bridge.open(reading("Psalms 119"));
    bridge.open(reading("Psalms 119"));
    ASSERT_TRUE(spinUntil([&] { return !starts.isEmpty(); }));
    // A press while it starts: the last reading wins, and it is not the one on the command line.
    bridge.open(reading("Haggai"));
    ASSERT_TRUE(spinUntil([&] { return xiphos.references.size() == 2; }));
    EXPECT_EQ(starts, QStringList{QStringLiteral("sword:///Ps 119-119")});
    EXPECT_EQ(xiphos.references,
              (QStringList{QStringLiteral("sword:///Hag 1-2"), QStringLiteral("sword:///Hag 1")}));
    EXPECT_FALSE(xiphos.calledTooEarly);
    EXPECT_TRUE(reader.shown.isEmpty());
}

TEST_F(XiphosBridge, TheReadingOfTheStartIsNotSentAgain)
{
    xiphos.silentAnswers = 1;
    auto bridge = make();
    bridge.open(reading("Psalms 119"));
    bridge.open(reading("Psalms 119"));
    ASSERT_TRUE(spinUntil([&] { return xiphos.answered; }));
    // Then a later press goes through as to any running Xiphos.
    bridge.open(reading("Genesis 1-4"));
    ASSERT_TRUE(spinUntil([&] { return xiphos.references.size() == 2; }));
    EXPECT_EQ(starts.size(), 1);
    EXPECT_EQ(xiphos.references,
              (QStringList{QStringLiteral("sword:///Gen 1-4"), QStringLiteral("sword:///Gen 1")}));
}

TEST_F(XiphosBridge, XiphosThatHasQuitIsStartedAgainWithTheReading)
{
    comeOntoTheBus();
    auto bridge = make();
    bridge.open(reading("Obadiah, Jonah"));
    ASSERT_TRUE(spinUntil([&] { return xiphos.references.size() == 2; }));
    // The user quits Xiphos; the bridge stays.
    leaveTheBus();
    ASSERT_TRUE(spinUntil([] {
        return !QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.xiphos.remote"));
    }));
    // The next press starts it again, with that reading.
    bridge.open(reading("Genesis 1-4"));
    ASSERT_TRUE(spinUntil([&] { return !starts.isEmpty(); }));
    EXPECT_EQ(starts, QStringList{QStringLiteral("sword:///Gen 1-4")});
    EXPECT_TRUE(reader.shown.isEmpty());
}

TEST_F(XiphosBridge, NoAnswerInTimeOpensTheReader)
{
    startComesOntoTheBus = false;
    auto bridge = make(QStringLiteral("/usr/bin/xiphos"), {300ms, 50ms});
    bridge.open(reading("Genesis 1-4"));
    bridge.open(reading("Genesis 5-8"));
    ASSERT_TRUE(spinUntil([&] { return !reader.shown.isEmpty(); }));
    EXPECT_EQ(reader.shown,
              QStringList{QStringLiteral("Genesis 5-8 | Xiphos did not answer in time")});
    EXPECT_EQ(starts.size(), 1);
    EXPECT_FALSE(bridge.isNeeded());
}

TEST_F(XiphosBridge, NotInstalledOpensTheReaderWithThePackage)
{
    auto bridge = make(QString());
    bridge.open(reading("Genesis 1-4"));
    ASSERT_TRUE(spinUntil([&] { return !reader.shown.isEmpty(); }));
    EXPECT_EQ(reader.shown,
              QStringList{QStringLiteral(
                  "Genesis 1-4 | Xiphos is not installed: install the package xiphos")});
    EXPECT_TRUE(starts.isEmpty());
}

} // namespace

#include "XiphosBridgeTest.moc"
