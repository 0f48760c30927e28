// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "link/VerseLink.h"

#include "tests/support/FakeDde.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAreArray;

namespace {

struct PressCase {
    const char *name;
    QString qvDir;
    QString caption;
    std::string row;
    std::vector<std::optional<quint32>> answers;  // connects after the conversation left open
    unsigned startResult;
    fakes::CallLog log;                            // what the press did, in order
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
    conversation.setServiceApplication(QStringLiteral("old command"));
    transport.answers.assign(c.answers.begin(), c.answers.end());
    launcher.result = c.startResult;
    log.clear();

    verselink::pressVerseButton(c.qvDir, c.caption, c.row, conversation, launcher);

    EXPECT_THAT(log, ElementsAreArray(c.log));
    if (c.row == "Leap Year") {
        EXPECT_EQ(conversation.connectMode(), platform::ddeAutomatic);
        EXPECT_EQ(conversation.serviceApplication(), QStringLiteral("old command"));
        EXPECT_TRUE(conversation.isOpen());
    } else {
        EXPECT_FALSE(conversation.isOpen());
        EXPECT_EQ(conversation.connectMode(), platform::ddeManual);
        EXPECT_EQ(conversation.serviceApplication(), c.qvDir + QStringLiteral("\\QVWIN"));
        EXPECT_EQ(conversation.ddeService(), QString());
        EXPECT_EQ(conversation.ddeTopic(), QString());
    }
}

const QString QvDir = QStringLiteral("c:\\qvwin");
const QString LongDir = QStringLiteral("c:\\") + QString(300, QLatin1Char('d'));

INSTANTIATE_TEST_SUITE_P(
    VerseLink, Press,
    testing::Values(
        PressCase{"ServerRunning", QvDir, QStringLiteral("Genesis 1-4"), "Genesis 1-4", {1}, 33,
                  {"winExec(c:\\qvwin\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                   "execute([GoTo(\"Genesis 1-4\")]\\x00, 1)", "end"}},
        PressCase{"ServerStartedByTheFallback", QvDir, QStringLiteral("Ruth 1-4"), "Ruth 1-4",
                  {std::nullopt, 1}, 33,
                  {"winExec(c:\\qvwin\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                   "winExec(c:\\qvwin\\QVWIN, 7)", "connect(QVWIN, VERSES)",
                   "execute([GoTo(\"Ruth 1-4\")]\\x00, 1)", "end"}},
        PressCase{"NoServerAndNoStart", QvDir, QStringLiteral("Ruth 1-4"), "Ruth 1-4", {}, 2,
                  {"winExec(c:\\qvwin\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                   "winExec(c:\\qvwin\\QVWIN, 7)"}},
        PressCase{"LeapDayStopsAfterTheLaunch", QvDir, QStringLiteral("Leap Year"), "Leap Year", {1},
                  33, {"winExec(c:\\qvwin\\qvwin.exe, 1)"}},
        // Only the exact row text is the leap day.
        PressCase{"LeapDayTextInOtherCase", QvDir, QStringLiteral("LEAP YEAR"), "LEAP YEAR", {1}, 33,
                  {"winExec(c:\\qvwin\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                   "execute([GoTo(\"LEAP YEAR\")]\\x00, 1)", "end"}},
        PressCase{"TrailingBackslashGivesTwo", QStringLiteral("c:\\qvwin\\"), QStringLiteral("Job 1-4"),
                  "Job 1-4", {std::nullopt}, 2,
                  {"winExec(c:\\qvwin\\\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                   "winExec(c:\\qvwin\\\\QVWIN, 7)"}},
        PressCase{"EmptyFolder", QString(), QStringLiteral("Job 1-4"), "Job 1-4", {std::nullopt}, 2,
                  {"winExec(\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)", "winExec(\\QVWIN, 7)"}},
        PressCase{"FolderWithBlanksAndQuotes", QStringLiteral("d:\\my \"b\" $(x)"),
                  QStringLiteral("Job 1-4"), "Job 1-4", {std::nullopt}, 2,
                  {"winExec(d:\\my \"b\" $(x)\\qvwin.exe, 1)", "end", "connect(QVWIN, VERSES)",
                   "winExec(d:\\my \"b\" $(x)\\QVWIN, 7)"}},
        // However long the folder, the commands are built whole.
        PressCase{"LongFolderIsNotCut", LongDir, QStringLiteral("Job 1-4"), "Job 1-4", {std::nullopt},
                  2,
                  {"winExec(" + LongDir.toStdString() + "\\qvwin.exe, 1)", "end",
                   "connect(QVWIN, VERSES)", "winExec(" + LongDir.toStdString() + "\\QVWIN, 7)"}}),
    [](const testing::TestParamInfo<PressCase> &row) { return std::string(row.param.name); });

} // namespace
