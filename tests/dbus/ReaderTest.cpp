// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The press against the reader as built, found through the drives next to
// this test's own folder, as the program finds it.

#include "link/VerseLink.h"
#include "platform/dde/DBusDdeTransport.h"
#include "platform/dde/DdeServerState.h"
#include "platform/dde/TDdeClientConv.h"
#include "platform/exec/SessionBusReadiness.h"
#include "platform/exec/SystemLauncher.h"
#include "tests/support/Await.h"
#include "tests/support/Poll.h"
#include "tests/support/Press.h"
#include "tests/support/TempFolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const QString ReaderName = QStringLiteral("org.pelarin.Dde.QVWIN");
const std::string QvDir = "c:\\qvwin";

// The log entry expected for one execute. Format 1 with the 22 bytes of a Genesis press gives
// "execute format=1 length=22 accepted", a newline, the bytes with their NUL, and a newline.
QByteArray record(const char *verdict, quint32 format, const QByteArray &data)
{
    return "execute format=" + QByteArray::number(format)
        + " length=" + QByteArray::number(data.size()) + " " + verdict + "\n" + data + "\n";
}

class Reader : public testing::Test {
protected:
    void SetUp() override
    {
        // What the reader inherits: that it records and where, and a window system without a display.
        qputenv("XDG_STATE_HOME", m_state.path().c_str());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("PELARIN_QVWIN_RECORD", "1");
        m_log = m_state.qFilePath("pelarin/qvwin/executes.log");
    }

    // Ends whichever process owns the name, however it was started, and waits for the name to go,
    // because the next test may count on no reader being there.
    void TearDown() override
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const QDBusReply<uint> pid = bus->servicePid(ReaderName);
        // No owner means there is no reader to end.
        if (!pid.isValid())
            return;
        ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
        tests::pollUntil(5s, [&] { return !bus->isServiceRegistered(ReaderName); });
    }

    // A failed ASSERT ends this helper, not the test that called it.
    void press(const QString &reading)
    {
        ASSERT_TRUE(await::press(m_conversation, m_launcher, QvDir, reading));
    }

    // The log once it holds `records` records (or after five seconds).
    QByteArray waitForLog(int records)
    {
        QByteArray text;
        tests::pollUntil(5s, [&] {
            QFile file(m_log);
            if (file.open(QIODevice::ReadOnly))
                text = file.readAll();
            // Counts record headers, so a missing or half-filled log is read again. After a
            // timeout the last text read is returned, and the caller's comparison shows what is
            // lacking.
            return text.count("execute format=") >= records;
        });
        return text;
    }

    uint readerPid() const
    {
        return QDBusConnection::sessionBus().interface()->servicePid(ReaderName).value();
    }

    // A fresh folder for each test, so the logs start empty. It is removed after TearDown, when
    // the reader has been told to leave.
    tests::TempFolder m_state;
    QString m_log;
    platform::SessionBusReadiness m_readiness{QDBusConnection::sessionBus()};
    platform::SystemLauncher m_launcher{platform::installedDriveLayout(), &m_readiness};
    platform::DBusDdeTransport m_transport{QDBusConnection::sessionBus()};
    platform::TDdeClientConv m_conversation{m_transport, m_launcher};
};

TEST_F(Reader, TheFirstPressStartsItAndDeliversTheReading)
{
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(ReaderName));

    press(QStringLiteral("Genesis 1-4"));

    // The execute is one-way, so the press may be over before the reader has written its record.
    EXPECT_EQ(waitForLog(1), record("accepted", 1, QByteArray("[GoTo(\"Genesis 1-4\")]\0", 22)));
}

TEST_F(Reader, APressWhileItRunsReachesTheSameInstanceAtOnce)
{
    press(QStringLiteral("Genesis 1-4"));
    // Waits for the first record, so that the reader's start-up does not count in the time taken
    // below.
    ASSERT_EQ(waitForLog(1).count("accepted"), 1);
    const uint first = readerPid();

    const auto begin = Clock::now();
    press(QStringLiteral("Genesis 5-8"));
    const auto spent = Clock::now() - begin;

    // The second start leaves at once, so the launcher's wait ends long before its bound.
    EXPECT_LT(spent, 2s);
    EXPECT_EQ(waitForLog(2),
              record("accepted", 1, QByteArray("[GoTo(\"Genesis 1-4\")]\0", 22))
                  + record("accepted", 1, QByteArray("[GoTo(\"Genesis 5-8\")]\0", 22)));
    EXPECT_EQ(readerPid(), first);
}

TEST_F(Reader, TheLeapDayStartsItAndSendsNothing)
{
    press(QStringLiteral("Leap Year"));

    // The launcher returned once the reader served; no conversation followed.
    EXPECT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(ReaderName));
    press(QStringLiteral("Genesis 1-4"));
    // The second press serves as a marker. Anything sent for the leap day would have gone out
    // earlier and stand before this record, and the comparison would fail.
    EXPECT_EQ(waitForLog(1), record("accepted", 1, QByteArray("[GoTo(\"Genesis 1-4\")]\0", 22)));
}

TEST_F(Reader, RefusesOtherTopicsAndOtherExecutesButRecordsThem)
{
    press(QStringLiteral("Genesis 1-4"));
    ASSERT_EQ(waitForLog(1).count("accepted"), 1);

    m_conversation.setConnectMode(platform::ddeManual);
    m_conversation.setLink(QStringLiteral("QVWIN"), QStringLiteral("OTHER"));
    EXPECT_EQ(await::openLink(m_conversation), false);

    // A conversation used directly takes any bytes and any format, which the macro path does not
    // offer.
    std::unique_ptr<platform::DdeConversation> raw =
        await::connect(m_transport, QStringLiteral("QVWIN"), QStringLiteral("VERSES"));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->dataFormat(), 1u);
    // Each of the three differs from a good execute in one way: another macro, no NUL at the end,
    // or, for goTo, format 2 in place of 1. The lengths include the NUL: 11 and 1 make 12, 15 and
    // 1 make 16.
    const QByteArray other("[Open(\"x\")]\0", 12);
    const QByteArray noNul("[GoTo(\"Job 1\")]");
    const QByteArray goTo("[GoTo(\"Job 1\")]\0", 16);
    // Longer than any macro: refused before the reader sees it, so never recorded.
    raw->execute(QByteArray(platform::DdeMaxExecuteSize + 1, 'x'), 1);
    raw->execute(other, 1);
    raw->execute(noNul, 1);
    raw->execute(goTo, 2);
    raw.reset();

    const QByteArray refused =
        record("refused", 1, other) + record("refused", 1, noNul) + record("refused", 2, goTo);
    // Four records: the accepted press and the three refusals in the order sent. A record of the
    // oversized execute would stand second and break the match.
    EXPECT_EQ(waitForLog(4),
              record("accepted", 1, QByteArray("[GoTo(\"Genesis 1-4\")]\0", 22)) + refused);
}

TEST_F(Reader, TheFirstStageBecomesTheReaderInItsOwnProcess)
{
    // Started without the launcher. QProcess kills a program still running when it is destroyed,
    // so TearDown may find the name already gone.
    QProcess reader;
    reader.start(QStringLiteral(PELARIN_TEST_QVWIN), {});
    ASSERT_TRUE(reader.waitForStarted());
    ASSERT_TRUE(tests::pollUntil(10s, [] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(ReaderName).value();
    }));
    // The process that serves is the one started: the launcher's readiness wait sees it.
    EXPECT_EQ(readerPid(), static_cast<uint>(reader.processId()));
}

TEST_F(Reader, ASecondStartLeavesHavingLoadedOnlyTheCLibrary)
{
    press(QStringLiteral("Genesis 1-4"));
    ASSERT_EQ(waitForLog(1).count("accepted"), 1);
    const uint serving = readerPid();

    QProcess second;
    // Read after SetUp has changed this process's environment, so the second start writes its logs
    // to the same folder as the first.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes the dynamic loader report on standard error each file it loads and what needed it.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(PELARIN_TEST_QVWIN), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    const QByteArray loaded = second.readAllStandardError();
    for (const char *library : {"libQt6", "libsword", "libdbus"})
        EXPECT_FALSE(loaded.contains(library)) << library;
    // What the first stage itself needs: the C library, and in a test build the sanitizers'
    // runtimes (which bring the C++ library with them).
    QStringList needed;
    // Keeps to what the program itself asks for. Libraries needed by other libraries name those in
    // this place and are passed over.
    const QByteArray neededBy = "];  needed by " PELARIN_TEST_QVWIN " [";
    for (const QByteArray &line : loaded.split('\n')) {
        const qsizetype file = line.indexOf("file=");
        // Takes the text between "file=" and the next space. With "file=" at 10 and the space at
        // 24, it takes 9 characters from 15, the length of "libc.so.6".
        if (file >= 0 && line.contains(neededBy))
            needed << QString::fromUtf8(line.mid(file + 5, line.indexOf(' ', file) - file - 5));
    }
    // Also guards the checks around it, which would pass on empty loader output.
    EXPECT_TRUE(needed.contains(QStringLiteral("libc.so.6"))) << loaded.constData();
    for (const QString &library : needed)
        EXPECT_TRUE(library == QLatin1String("libc.so.6")
                    || library.startsWith(QLatin1String("libasan."))
                    || library.startsWith(QLatin1String("libubsan.")))
            << library.toStdString();
    EXPECT_EQ(readerPid(), serving);
    QFile starts(m_state.qFilePath("pelarin/qvwin/starts.log"));
    ASSERT_TRUE(starts.open(QIODevice::ReadOnly));
    // One line for the press and one for the second start, which is logged although it leaves
    // without serving.
    EXPECT_EQ(starts.readAll(), "start show=1\nstart show=1\n");
}

} // namespace
