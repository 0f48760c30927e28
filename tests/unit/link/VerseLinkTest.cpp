// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "link/VerseLink.h"

#include "tests/support/FakeDde.h"
#include "tests/support/RowName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAreArray;

namespace {

// A press whose window shows `caption` on the row `row`, in the folder `qvDir`.
verselink::PressSource fixedSource(std::string qvDir, QString caption, std::string row)
{
    return {[qvDir] { return qvDir; }, [caption] { return caption; }, [row] { return row; }};
}

struct PressCase {
    const char *name;
    std::string qvDir;
    QString caption;
    std::string row;
    std::vector<std::optional<quint32>> answers; // connects after the conversation left open
    unsigned startResult;
    fakes::CallLog log; // what the press did, in order
};

class Press : public testing::TestWithParam<PressCase> {};

// The conversation is left open on another link and in automatic mode, with another fallback
// command, so that every step of the press shows in the log or in the state afterwards.
TEST_P(Press, RunsItsStepsInOrder)
{
    const PressCase &c = GetParam();
    fakes::CallLog log;
    fakes::FakeTransport transport(log);
    fakes::FakeLauncher launcher(log);
    platform::TDdeClientConv conversation(transport, launcher);
    transport.answers = {3};
    ASSERT_TRUE(conversation.setLink(QStringLiteral("OLD"), QStringLiteral("TOPIC")));
    conversation.setServiceApplication("old command");
    transport.answers.assign(c.answers.begin(), c.answers.end());
    launcher.result = c.startResult;
    log.clear();

    verselink::VersePresses presses(conversation, launcher, fixedSource(c.qvDir, c.caption, c.row));
    presses.press();

    EXPECT_THAT(log, ElementsAreArray(c.log));
    EXPECT_FALSE(presses.busy());
    if (c.row == "Leap Year") {
        EXPECT_EQ(conversation.connectMode(), platform::ddeAutomatic);
        EXPECT_EQ(conversation.serviceApplication(), "old command");
        EXPECT_TRUE(conversation.isOpen());
    } else {
        EXPECT_FALSE(conversation.isOpen());
        EXPECT_EQ(conversation.connectMode(), platform::ddeManual);
        EXPECT_EQ(conversation.serviceApplication(), c.qvDir + "\\QVWIN");
        EXPECT_EQ(conversation.ddeService(), QString());
        EXPECT_EQ(conversation.ddeTopic(), QString());
    }
}

const std::string QvDir = "c:\\qvwin";
const std::string LongDir = "c:\\" + std::string(300, 'd');

INSTANTIATE_TEST_SUITE_P(
    VerseLink, Press,
    testing::Values(PressCase{"ServerRunning",
                              QvDir,
                              QStringLiteral("Genesis 1-4"),
                              "Genesis 1-4",
                              {1},
                              33,
                              {"winExec(c:\\qvwin\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                               "execute([GoTo(\"Genesis 1-4\")]\\x00, 1)", "end"}},
                    PressCase{"ServerStartedByTheFallback",
                              QvDir,
                              QStringLiteral("Ruth 1-4"),
                              "Ruth 1-4",
                              {std::nullopt, 1},
                              33,
                              {"winExec(c:\\qvwin\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                               "winExec(c:\\qvwin\\QVWIN, 7)", "connect(QVWIN, VERSES)",
                               "execute([GoTo(\"Ruth 1-4\")]\\x00, 1)", "end"}},
                    PressCase{"NoServerAndNoStart",
                              QvDir,
                              QStringLiteral("Ruth 1-4"),
                              "Ruth 1-4",
                              {},
                              2,
                              {"winExec(c:\\qvwin\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                               "winExec(c:\\qvwin\\QVWIN, 7)"}},
                    PressCase{"LeapDayStopsAfterTheLaunch",
                              QvDir,
                              QStringLiteral("Leap Year"),
                              "Leap Year",
                              {1},
                              33,
                              {"winExec(c:\\qvwin\\qvwin.exe, 1)"}},
                    // Only the exact row text is the leap day.
                    PressCase{"LeapDayTextInOtherCase",
                              QvDir,
                              QStringLiteral("LEAP YEAR"),
                              "LEAP YEAR",
                              {1},
                              33,
                              {"winExec(c:\\qvwin\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                               "execute([GoTo(\"LEAP YEAR\")]\\x00, 1)", "end"}},
                    PressCase{"TrailingBackslashGivesTwo",
                              "c:\\qvwin\\",
                              QStringLiteral("Job 1-4"),
                              "Job 1-4",
                              {std::nullopt},
                              2,
                              {"winExec(c:\\qvwin\\\\qvwin.exe, 1)", "end",
                               "connect(QVWIN, VERSES)", "winExec(c:\\qvwin\\\\QVWIN, 7)"}},
                    PressCase{"EmptyFolder",
                              "",
                              QStringLiteral("Job 1-4"),
                              "Job 1-4",
                              {std::nullopt},
                              2,
                              {"winExec(\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                               "winExec(\\QVWIN, 7)"}},
                    PressCase{"FolderWithBlanksAndQuotes",
                              "d:\\my \"b\" $(x)",
                              QStringLiteral("Job 1-4"),
                              "Job 1-4",
                              {std::nullopt},
                              2,
                              {"winExec(d:\\my \"b\" $(x)\\qvwin.exe, 1)", "end",
                               "connect(QVWIN, VERSES)", "winExec(d:\\my \"b\" $(x)\\QVWIN, 7)"}},
                    // The folder's bytes go to the launcher as they are, UTF-8 or not.
                    PressCase{"Latin1Folder",
                              "d:\\caf\xe9",
                              QStringLiteral("Job 1-4"),
                              "Job 1-4",
                              {std::nullopt},
                              2,
                              {"winExec(d:\\caf\xe9\\qvwin.exe, 1)", "end",
                               "connect(QVWIN, VERSES)", "winExec(d:\\caf\xe9\\QVWIN, 7)"}},
                    // However long the folder, the commands are built whole.
                    PressCase{"LongFolderIsNotCut",
                              LongDir,
                              QStringLiteral("Job 1-4"),
                              "Job 1-4",
                              {std::nullopt},
                              2,
                              {"winExec(" + LongDir + "\\qvwin.exe, 1)", "end",
                               "connect(QVWIN, VERSES)", "winExec(" + LongDir + "\\QVWIN, 7)"}}),
    tests::RowName());

// The window of the tests below: its caption and row change while presses wait.
struct Window {
    QString caption = QStringLiteral("Genesis 1-4");
    std::string row = "Genesis 1-4";
    verselink::PressSource source()
    {
        return {[] { return std::string("c:\\qvwin"); }, [this] { return caption; },
                [this] { return row; }};
    }
    void show(const char *reading)
    {
        caption = QString::fromLatin1(reading);
        row = reading;
    }
};

struct HeldPresses : testing::Test {
    fakes::CallLog log;
    fakes::FakeTransport transport{log};
    fakes::FakeLauncher launcher{log};
    platform::TDdeClientConv conversation{transport, launcher};
    Window window;

    HeldPresses()
    {
        // Every start stays "not ready yet" until released; the server always answers.
        launcher.pending.hold = true;
        transport.answers.assign(8, 1);
    }
};

// A press made during another waits for it; each runs once, in order, and reads the window
// when it reaches its steps, not when it was made.
TEST_F(HeldPresses, RunOneAfterAnotherInOrder)
{
    verselink::VersePresses presses(conversation, launcher, window.source());
    int idle = 0;
    QObject::connect(&presses, &verselink::VersePresses::idle, [&] { ++idle; });

    presses.press();
    window.show("Genesis 5-8");
    presses.press();
    window.show("Leap Year");
    presses.press();
    // Only the first launch so far: the others wait behind it.
    EXPECT_THAT(log, ElementsAreArray({"winExec(c:\\qvwin\\qvwin.exe, 1)"}));
    EXPECT_TRUE(presses.busy());

    // The first press reads the caption now, after its launch is ready.
    window.show("Ruth 1-4");
    ASSERT_TRUE(launcher.pending.releaseOne());
    EXPECT_THAT(log,
                ElementsAreArray({"winExec(c:\\qvwin\\qvwin.exe, 1)", "connect(QVWIN, VERSES)",
                                  "execute([GoTo(\"Ruth 1-4\")]\\x00, 1)", "end",
                                  "winExec(c:\\qvwin\\qvwin.exe, 1)"}));
    log.clear();
    window.show("Job 1-4");
    ASSERT_TRUE(launcher.pending.releaseOne());
    EXPECT_THAT(log,
                ElementsAreArray({"connect(QVWIN, VERSES)", "execute([GoTo(\"Job 1-4\")]\\x00, 1)",
                                  "end", "winExec(c:\\qvwin\\qvwin.exe, 1)"}));
    EXPECT_EQ(idle, 0);
    log.clear();
    // The third press meets the leap day: it only started the program.
    window.show("Leap Year");
    ASSERT_TRUE(launcher.pending.releaseOne());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(presses.busy());
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(launcher.pending.held(), 0u);
}

TEST_F(HeldPresses, TheFallbackConnectWaitsForTheStartToBeReady)
{
    transport.answers = {std::nullopt, 1};
    verselink::VersePresses presses(conversation, launcher, window.source());
    presses.press();
    ASSERT_TRUE(launcher.pending.releaseOne());
    EXPECT_THAT(log,
                ElementsAreArray({"winExec(c:\\qvwin\\qvwin.exe, 1)", "connect(QVWIN, VERSES)",
                                  "winExec(c:\\qvwin\\QVWIN, 7)"}));

    ASSERT_TRUE(launcher.pending.releaseOne());
    EXPECT_THAT(log,
                ElementsAreArray({"winExec(c:\\qvwin\\qvwin.exe, 1)", "connect(QVWIN, VERSES)",
                                  "winExec(c:\\qvwin\\QVWIN, 7)", "connect(QVWIN, VERSES)",
                                  "execute([GoTo(\"Genesis 1-4\")]\\x00, 1)", "end"}));
}

// Ending the window in the middle of a press abandons the rest of it and the presses behind it.
TEST_F(HeldPresses, EndingThemAbandonsWhatIsLeft)
{
    transport.pending.hold = true;
    {
        verselink::VersePresses presses(conversation, launcher, window.source());
        presses.press();
        presses.press();
        ASSERT_TRUE(launcher.pending.releaseOne());
        // The press now waits for the connect's answer.
        ASSERT_EQ(transport.pending.held(), 1u);
    }
    log.clear();

    while (transport.pending.releaseOne() || launcher.pending.releaseOne()) {}
    // The late answer's conversation is ended at once; nothing else follows.
    EXPECT_THAT(log, ElementsAreArray({"end"}));
    EXPECT_FALSE(conversation.isOpen());
}

} // namespace
