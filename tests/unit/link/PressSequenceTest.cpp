// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The press's sequence over a system of the test's own: the same test on Linux and, under
// wine, in the Windows build.

#include "link/PressSequence.h"

#include "tests/support/RowName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Logs every call; answers at once, or holds the answers back until the test lets them go.
class LoggingSystem final : public verselink::PressSystem {
public:
    std::string folder = "c:\\qvwin";
    std::string shownCaption = "Genesis 1-4";
    std::string row = "Genesis 1-4";
    unsigned startResult = 33;
    bool connects = true;
    bool holdAnswers = false;
    std::vector<std::string> log;
    std::deque<std::function<void()>> held;

    // Gives the oldest answer held back.
    void answerOne()
    {
        ASSERT_FALSE(held.empty());
        auto answer = std::move(held.front());
        held.pop_front();
        answer();
    }

    std::string qvDir() override { return folder; }
    std::string caption() override { return shownCaption; }
    std::string selectedRow() override { return row; }
    void winExec(const std::string &commandLine, int showCommand,
                 std::function<void(unsigned)> done) override
    {
        log.push_back("winExec(" + commandLine + ", " + std::to_string(showCommand) + ")");
        answer([this, done] { done(startResult); });
    }
    void setConnectModeManual() override { log.push_back("manual"); }
    void closeLink() override { log.push_back("close"); }
    void setServiceApplication(const std::string &command) override
    {
        log.push_back("serviceApplication(" + command + ")");
    }
    void setLink(std::string_view service, std::string_view topic) override
    {
        log.push_back("link(" + std::string(service) + ", " + std::string(topic) + ")");
    }
    void openLink(std::function<void(bool)> done) override
    {
        log.push_back("open");
        answer([this, done] { done(connects); });
    }
    void executeMacro(const std::string &macro) override
    {
        log.push_back("execute(" + macro + ")");
    }

private:
    void answer(std::function<void()> answer)
    {
        if (holdAnswers)
            held.push_back(std::move(answer));
        else
            answer();
    }
};

struct SequenceCase {
    const char *name;
    std::string folder;
    std::string row;
    bool connects;
    std::vector<std::string> log;
};

class Sequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(Sequence, RunsTheStepsInOrder)
{
    const SequenceCase &c = GetParam();
    LoggingSystem system;
    system.folder = c.folder;
    system.row = c.row;
    system.connects = c.connects;
    int idle = 0;
    verselink::PressSequence presses(system, [&idle] { ++idle; });

    presses.press();

    EXPECT_THAT(system.log, ElementsAreArray(c.log));
    EXPECT_FALSE(presses.busy());
    EXPECT_EQ(idle, 1);
}

const std::vector<std::string> OpenedSteps = {
    "winExec(c:\\qvwin\\qvwin.exe, 1)",
    "manual",
    "close",
    "serviceApplication(c:\\qvwin\\QVWIN)",
    "link(QVWIN, VERSES)",
    "open",
    "execute([GoTo(\"Genesis 1-4\")])",
    "close",
};

INSTANTIATE_TEST_SUITE_P(
    PressSequence, Sequence,
    testing::Values(SequenceCase{"Opened", "c:\\qvwin", "Genesis 1-4", true, OpenedSteps},
                    SequenceCase{"NotOpenedSendsNothing",
                                 "c:\\qvwin",
                                 "Genesis 1-4",
                                 false,
                                 {"winExec(c:\\qvwin\\qvwin.exe, 1)", "manual", "close",
                                  "serviceApplication(c:\\qvwin\\QVWIN)", "link(QVWIN, VERSES)",
                                  "open", "close"}},
                    // 29 February starts the program and touches no conversation.
                    SequenceCase{"LeapDayOnlyStarts",
                                 "c:\\qvwin",
                                 "Leap Year",
                                 true,
                                 {"winExec(c:\\qvwin\\qvwin.exe, 1)"}},
                    // Nothing is normalised: a trailing separator doubles, an empty folder
                    // leaves the bare names.
                    SequenceCase{"TrailingSeparatorKept",
                                 "d:\\bible\\",
                                 "Genesis 1-4",
                                 false,
                                 {"winExec(d:\\bible\\\\qvwin.exe, 1)", "manual", "close",
                                  "serviceApplication(d:\\bible\\\\QVWIN)", "link(QVWIN, VERSES)",
                                  "open", "close"}},
                    SequenceCase{"EmptyFolder",
                                 "",
                                 "Genesis 1-4",
                                 false,
                                 {"winExec(\\qvwin.exe, 1)", "manual", "close",
                                  "serviceApplication(\\QVWIN)", "link(QVWIN, VERSES)", "open",
                                  "close"}}),
    tests::RowName());

// The caption is read when the macro is built, after the start has answered: a date stepped
// meanwhile sends the reading on show then.
TEST(PressSequence, ReadsTheCaptionAfterTheStart)
{
    LoggingSystem system;
    system.holdAnswers = true;
    verselink::PressSequence presses(system, [] {});
    presses.press();
    system.shownCaption = "Genesis 5-8";
    system.answerOne(); // the start
    system.answerOne(); // the open
    EXPECT_EQ(system.log.at(6), "execute([GoTo(\"Genesis 5-8\")])");
}

// A press made while one is under way runs after it, once, and idle comes when the last has
// ended.
TEST(PressSequence, PressesWaitTheirTurn)
{
    LoggingSystem system;
    system.holdAnswers = true;
    int idle = 0;
    verselink::PressSequence presses(system, [&idle] { ++idle; });
    presses.press();
    presses.press();
    presses.press();
    EXPECT_THAT(system.log, ElementsAre("winExec(c:\\qvwin\\qvwin.exe, 1)"));
    while (!system.held.empty())
        system.answerOne();
    EXPECT_EQ(system.log.size(), 3 * OpenedSteps.size());
    for (std::size_t i = 0; i < system.log.size(); ++i)
        EXPECT_EQ(system.log[i], OpenedSteps[i % OpenedSteps.size()]) << "step " << i;
    EXPECT_FALSE(presses.busy());
    EXPECT_EQ(idle, 1);
}

// Abandoning a press closes the conversation at once and runs none of those waiting.
TEST(PressSequence, AbandonClosesAndForgets)
{
    LoggingSystem system;
    system.holdAnswers = true;
    verselink::PressSequence presses(system, [] {});
    presses.press();
    presses.press();
    system.answerOne(); // the start; the open is under way
    ASSERT_TRUE(presses.busy());
    presses.abandon();
    EXPECT_FALSE(presses.busy());
    EXPECT_EQ(system.log.back(), "close");
    // An idle sequence has nothing to close.
    const std::size_t steps = system.log.size();
    presses.abandon();
    EXPECT_EQ(system.log.size(), steps);
}

} // namespace
