// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/dde/TDdeClientConv.h"

#include "platform/dde/DdeNames.h"
#include "tests/support/FakeDde.h"
#include "tests/support/RowName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::TDdeClientConv;
using testing::ElementsAreArray;

namespace {

// What openLink reported, with fakes that answer at once; nothing when it did not report.
std::optional<bool> open(TDdeClientConv &conversation)
{
    std::optional<bool> opened;
    // The callback writes to a local variable, so it must run before this function returns or not
    // at all. A test that holds the answer back has to call openLink itself with a variable that
    // lives long enough.
    conversation.openLink([&](bool result) { opened = result; });
    return opened;
}

// One openLink call: the names, scripted answers and start result that go in, then the report,
// format and calls expected. `opened` is what the call reports, not the state afterwards: in
// AlreadyOpen it is false while the earlier conversation stays open.
struct OpenCase {
    const char *name;
    bool openBefore; // a conversation on A/B is open when openLink is called
    QString service;
    QString topic;
    QString serviceApplication;
    // One entry for each connect, in order: a number is the data format of a server that answers,
    // and nullopt means that no server answered.
    std::vector<std::optional<quint32>> answers;
    // What the launcher returns for winExec. Only a value above 31 counts as a started program.
    unsigned startResult;
    bool opened;
    quint32 format;
    fakes::CallLog log; // what openLink did
};

class OpenLink : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenLink, FollowsTheConnectAndStartSteps)
{
    const OpenCase &c = GetParam();
    fakes::CallLog log;
    fakes::FakeTransport transport(log);
    fakes::FakeLauncher launcher(log);
    launcher.result = c.startResult;
    TDdeClientConv conversation(transport, launcher);
    // Manual mode keeps setLink from connecting by itself, so the calls logged come from openLink
    // alone.
    conversation.setConnectMode(platform::ddeManual);
    if (c.openBefore) {
        // Used up by the open two lines below. Its format, 4, is what the AlreadyOpen row still
        // expects at the end.
        transport.answers.push_back(4);
        conversation.setLink(QStringLiteral("A"), QStringLiteral("B"));
        ASSERT_EQ(open(conversation), true);
    } else {
        conversation.setLink(c.service, c.topic);
    }
    conversation.setServiceApplication(c.serviceApplication.toStdString());
    // The row's answers are put in only now, so that the preparing open cannot consume them, and
    // the log is cleared so that its connect is not counted.
    transport.answers.assign(c.answers.begin(), c.answers.end());
    log.clear();

    EXPECT_EQ(open(conversation), c.opened);

    EXPECT_THAT(log, ElementsAreArray(c.log));
    // A refused second open must not close the conversation that was already there.
    EXPECT_EQ(conversation.isOpen(), c.opened || c.openBefore);
    // The format is the one the server answered with, such as 9 in ServerAnswers, and CF_TEXT
    // while nothing has been opened.
    EXPECT_EQ(conversation.dataFormat(), c.format);
}

const QString Qv = QStringLiteral("QVWIN");
const QString Verses = QStringLiteral("VERSES");
const QString Fallback = QStringLiteral("c:\\qvwin\\QVWIN");

// The steps are connect, start the program if no server answers, and connect once more if the
// start succeeded; 32 leads to the second connect and 31 does not. Without a service application
// the command is the service and the topic, "QVWIN VERSES", and without a service as well nothing
// is started. AlreadyOpen and BothNamesEmpty have an answer waiting, so their empty logs show that
// openLink did not even ask.
INSTANTIATE_TEST_SUITE_P(
    TDdeClientConv, OpenLink,
    testing::Values(
        OpenCase{"AlreadyOpen", true, {}, {}, Fallback, {7}, 33, false, 4, {}},
        OpenCase{"BothNamesEmpty", false, {}, {}, Fallback, {7}, 33, false, platform::CF_TEXT, {}},
        OpenCase{"ServerAnswers",
                 false,
                 Qv,
                 Verses,
                 Fallback,
                 {9},
                 33,
                 true,
                 9,
                 {"connect(QVWIN, VERSES)"}},
        OpenCase{
            "NoServerStartAbove31",
            false,
            Qv,
            Verses,
            Fallback,
            {std::nullopt, 1},
            32,
            true,
            1,
            {"connect(QVWIN, VERSES)", "winExec(c:\\qvwin\\QVWIN, 7)", "connect(QVWIN, VERSES)"}},
        OpenCase{"NoServerStartAt31",
                 false,
                 Qv,
                 Verses,
                 Fallback,
                 {std::nullopt, 1},
                 31,
                 false,
                 platform::CF_TEXT,
                 {"connect(QVWIN, VERSES)", "winExec(c:\\qvwin\\QVWIN, 7)"}},
        OpenCase{"NoServerStartFileNotFound",
                 false,
                 Qv,
                 Verses,
                 Fallback,
                 {std::nullopt, 1},
                 2,
                 false,
                 platform::CF_TEXT,
                 {"connect(QVWIN, VERSES)", "winExec(c:\\qvwin\\QVWIN, 7)"}},
        OpenCase{
            "SecondConnectFails",
            false,
            Qv,
            Verses,
            Fallback,
            {std::nullopt, std::nullopt},
            33,
            false,
            platform::CF_TEXT,
            {"connect(QVWIN, VERSES)", "winExec(c:\\qvwin\\QVWIN, 7)", "connect(QVWIN, VERSES)"}},
        OpenCase{"NoServiceApplicationStartsServiceAndTopic",
                 false,
                 Qv,
                 Verses,
                 {},
                 {std::nullopt, 1},
                 33,
                 true,
                 1,
                 {"connect(QVWIN, VERSES)", "winExec(QVWIN VERSES, 7)", "connect(QVWIN, VERSES)"}},
        OpenCase{"TopicOnlyAndNoServiceApplicationStartsNothing",
                 false,
                 {},
                 Verses,
                 {},
                 {std::nullopt, 1},
                 33,
                 false,
                 platform::CF_TEXT,
                 {"connect(, VERSES)"}},
        OpenCase{"TopicOnlyWithServiceApplicationStartsIt",
                 false,
                 {},
                 Verses,
                 Fallback,
                 {std::nullopt, 1},
                 33,
                 true,
                 1,
                 {"connect(, VERSES)", "winExec(c:\\qvwin\\QVWIN, 7)", "connect(, VERSES)"}}),
    tests::RowName());

// The order of the members matters: the fakes take the log and the conversation takes both fakes,
// so each must be built before its user. Destruction runs the other way and ends the conversation
// while the fakes still exist.
struct Conversation : testing::Test {
    fakes::CallLog log;
    fakes::FakeTransport transport{log};
    fakes::FakeLauncher launcher{log};
    TDdeClientConv conversation{transport, launcher};
};

TEST_F(Conversation, CloseEndsItEmptiesTheNamesAndKeepsTheServiceApplication)
{
    conversation.setConnectMode(platform::ddeManual);
    conversation.setServiceApplication("c:\\x\\QVWIN");
    transport.answers = {5};
    conversation.setLink(QStringLiteral("QVWIN"), QStringLiteral("VERSES"));
    ASSERT_EQ(open(conversation), true);
    log.clear();

    conversation.closeLink();
    // Closing a closed conversation does nothing, which is why the log below holds a single "end".
    conversation.closeLink();

    EXPECT_THAT(log, ElementsAreArray({"end"}));
    EXPECT_FALSE(conversation.isOpen());
    EXPECT_EQ(conversation.ddeService(), QString());
    EXPECT_EQ(conversation.ddeTopic(), QString());
    // closeLink empties the service and the topic but leaves this one, so a later setLink does not
    // need it set again.
    EXPECT_EQ(conversation.serviceApplication(), "c:\\x\\QVWIN");
    // With no conversation the macro is refused before it reaches the transport, so the log does
    // not grow.
    EXPECT_FALSE(conversation.executeMacro("[GoTo(\"x\")]"));
    EXPECT_THAT(log, ElementsAreArray({"end"}));
}

TEST_F(Conversation, SetLinkInManualModeOpensNothing)
{
    conversation.setConnectMode(platform::ddeManual);
    // An answer is ready, so a connect made by mistake would succeed and show up in the checks
    // below.
    transport.answers = {1};

    EXPECT_TRUE(conversation.setLink(QStringLiteral("QVWIN"), QStringLiteral("VERSES")));

    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(conversation.isOpen());
    EXPECT_EQ(conversation.ddeService(), QStringLiteral("QVWIN"));
    EXPECT_EQ(conversation.ddeTopic(), QStringLiteral("VERSES"));
}

TEST_F(Conversation, SetLinkClosesTheOpenConversationFirst)
{
    conversation.setConnectMode(platform::ddeManual);
    transport.answers = {1};
    conversation.setLink(QStringLiteral("A"), QStringLiteral("B"));
    ASSERT_EQ(open(conversation), true);
    log.clear();

    // The new names are stored, but in manual mode nothing is opened for them, so the log holds
    // only the end of the old conversation.
    conversation.setLink(QStringLiteral("QVWIN"), QStringLiteral("VERSES"));

    EXPECT_THAT(log, ElementsAreArray({"end"}));
    EXPECT_FALSE(conversation.isOpen());
}

// An open waits for the server's answer; a close meanwhile abandons it: the answer that comes
// later is dropped (its conversation ended at once) and the open never reports.
TEST_F(Conversation, ACloseWhileTheOpenWaitsAbandonsIt)
{
    conversation.setConnectMode(platform::ddeManual);
    // Keeps the transport's answer back until releaseOne, so that the test can act while the open
    // is still waiting.
    transport.pending.hold = true;
    transport.answers = {5};
    conversation.setLink(QStringLiteral("QVWIN"), QStringLiteral("VERSES"));
    // A list, not a single value, so that a second or late report would be seen.
    std::vector<bool> reports;
    conversation.openLink([&](bool opened) { reports.push_back(opened); });
    ASSERT_TRUE(conversation.isOpening());
    // A second open while the first waits reports false at once and asks nothing.
    conversation.openLink([&](bool opened) { reports.push_back(opened); });
    EXPECT_EQ(reports, std::vector<bool>{false});

    conversation.closeLink();
    // Must be true: it shows that an answer was still waiting after the close and has now been
    // delivered.
    ASSERT_TRUE(transport.pending.releaseOne());

    // The one entry belongs to the second open; the first has added nothing, even with its answer
    // delivered.
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_FALSE(conversation.isOpen());
    EXPECT_FALSE(conversation.isOpening());
    // One connect for two opens, and an "end" for the conversation that the late answer brought.
    EXPECT_THAT(log, ElementsAreArray({"connect(QVWIN, VERSES)", "end"}));
}

// `sent` is the transport's log line: the bytes with NUL written as \x00, then the format in
// decimal.
struct MacroCase {
    const char *name;
    QByteArray macro;
    quint32 format;
    bool accepted;
    std::string sent;
};

class ExecuteMacro : public testing::TestWithParam<MacroCase> {};

TEST_P(ExecuteMacro, SendsTheBytesAndOneNulInTheConversationsFormat)
{
    const MacroCase &c = GetParam();
    fakes::CallLog log;
    fakes::FakeTransport transport(log);
    fakes::FakeLauncher launcher(log);
    // The answer to the connect sets the conversation's format, which executeMacro must then pass
    // on.
    transport.answers = {c.format};
    transport.executesAccepted = c.accepted;
    TDdeClientConv conversation(transport, launcher);
    conversation.setConnectMode(platform::ddeManual);
    conversation.setLink(QStringLiteral("QVWIN"), QStringLiteral("VERSES"));
    ASSERT_EQ(open(conversation), true);
    log.clear();

    // The result is the transport's own answer, so a refusal comes back as false although the
    // macro was sent.
    EXPECT_EQ(conversation.executeMacro(c.macro), c.accepted);

    EXPECT_THAT(log, ElementsAreArray({c.sent}));
}

// The format 0xc1f5 appears in the log as 49653. "[A]\0[B]" needs its length of 7, since the
// literal alone would end at the NUL; only [A] and one NUL are sent. An empty macro still sends
// its NUL.
INSTANTIATE_TEST_SUITE_P(TDdeClientConv, ExecuteMacro,
                         testing::Values(MacroCase{"GoTo", "[GoTo(\"Genesis 1-4\")]", 1, true,
                                                   "execute([GoTo(\"Genesis 1-4\")]\\x00, 1)"},
                                         MacroCase{"ServerFormat", "[GoTo(\"Ruth 1-4\")]", 0xc1f5,
                                                   true,
                                                   "execute([GoTo(\"Ruth 1-4\")]\\x00, 49653)"},
                                         MacroCase{"TransportRefuses", "[GoTo(\"Ruth 1-4\")]", 1,
                                                   false, "execute([GoTo(\"Ruth 1-4\")]\\x00, 1)"},
                                         MacroCase{"EndsAtItsFirstNul", QByteArray("[A]\0[B]", 7),
                                                   1, true, "execute([A]\\x00, 1)"},
                                         MacroCase{"Empty", "", 1, true, "execute(\\x00, 1)"}),
                         tests::RowName());

} // namespace
