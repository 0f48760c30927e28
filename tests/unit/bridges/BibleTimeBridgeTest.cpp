// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/bridges/BibleTimeBridge.h"
#include "bible-programs/bridges/StartedProgram.h"

#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ReaderLog : bridges::Fallback {
    std::vector<std::pair<QString, QString>> shown; // reading, note
    void showReading(const QString &reading, const QString &note) override
    {
        shown.emplace_back(reading, note);
    }
    bool isOpen() const override { return !shown.empty(); }
};

bridges::Reading reading(const char *text)
{
    return {QString::fromLatin1(text), *reading::chapterSpans(text)};
}

using namespace std::chrono_literals;

constexpr auto Exited = bridges::ProgramEnd::Kind::Exited;
constexpr auto Signalled = bridges::ProgramEnd::Kind::Signalled;

// A started BibleTime that calls `end` after `after`, or runs on without ending.
class FakeProgram final : public bridges::StartedProgram {
public:
    FakeProgram(std::optional<std::chrono::milliseconds> after, std::function<void()> end)
    {
        if (!after)
            return;
        m_end.setSingleShot(true);
        QObject::connect(&m_end, &QTimer::timeout, std::move(end));
        m_end.start(*after);
    }

private:
    QTimer m_end;
};

constexpr bridges::BibleTimeBridge::Times TestTimes{10s, 10s, 60s};

class BibleTimeBridge : public testing::Test {
protected:
    bridges::BibleTimeBridge make(const QString &program = QStringLiteral("/usr/bin/bibletime"),
                                  bridges::BibleTimeBridge::Times times = TestTimes)
    {
        return bridges::BibleTimeBridge(
            program, reader,
            [this](const QString &path, const QStringList &arguments,
                   bridges::ProgramEnded ended) -> std::unique_ptr<bridges::StartedProgram> {
                starts.push_back(path + QLatin1Char(' ') + arguments.join(QLatin1Char('|')));
                if (!startWorks)
                    return nullptr;
                running = showsInProc;
                hasEnded = false;
                return std::make_unique<FakeProgram>(endsAfter, [this, ended] {
                    hasEnded = true;
                    running = false;
                    ended(end);
                });
            },
            {[this] { return running; }, [this] { return defaultBible; }}, times);
    }

    ReaderLog reader;
    QStringList starts;
    bool running = false;
    bool startWorks = true;
    // Whether a start shows in /proc as running; an ended one that is not reaped yet does not.
    bool showsInProc = true;
    std::optional<std::chrono::milliseconds> endsAfter; // nothing: it runs on
    bridges::ProgramEnd end{Exited, 3};
    bool hasEnded = false;
    std::optional<QString> defaultBible = QStringLiteral("engKJV2006eb");
};

TEST_F(BibleTimeBridge, StartsWithTheFirstChapterWhenThereIsADefaultBible)
{
    auto bridge = make();
    bridge.open(reading("Obadiah, Jonah"));
    EXPECT_EQ(starts,
              QStringList{QStringLiteral("/usr/bin/bibletime --open-default-bible|Obad 1")});
    EXPECT_TRUE(reader.shown.empty());
}

TEST_F(BibleTimeBridge, StartsPlainlyWithoutADefaultBible)
{
    // --open-default-bible without a default Bible crashes BibleTime.
    defaultBible.reset();
    auto bridge = make();
    bridge.open(reading("Psalms 119"));
    EXPECT_EQ(starts, QStringList{QStringLiteral("/usr/bin/bibletime ")});
}

TEST_F(BibleTimeBridge, QuickRepeatOfTheStartedReadingStartsNothingMore)
{
    auto bridge = make();
    bridge.open(reading("Psalms 119"));
    bridge.open(reading("Psalms 119"));
    EXPECT_EQ(starts.size(), 1);
    EXPECT_TRUE(reader.shown.empty());
    // Another reading finds BibleTime running, which takes none: the reader shows it.
    bridge.open(reading("Genesis 1-4"));
    EXPECT_EQ(starts.size(), 1);
    ASSERT_EQ(reader.shown.size(), 1u);
    EXPECT_EQ(reader.shown[0].first, QStringLiteral("Genesis 1-4"));
}

struct FallbackCase {
    const char *name;
    bool installed;
    bool running;
    bool startWorks;
    const char *note;
};

class BibleTimeFallback :
    public BibleTimeBridge,
    public testing::WithParamInterface<FallbackCase> {};

TEST_P(BibleTimeFallback, OpensTheReaderWithTheReason)
{
    running = GetParam().running;
    startWorks = GetParam().startWorks;
    auto bridge = make(GetParam().installed ? QStringLiteral("/usr/bin/bibletime") : QString());
    bridge.open(reading("Genesis 1-4"));
    ASSERT_EQ(reader.shown.size(), 1u);
    EXPECT_EQ(reader.shown[0].first, QStringLiteral("Genesis 1-4"));
    EXPECT_EQ(reader.shown[0].second, QString::fromLatin1(GetParam().note));
    // Tried only when it is installed and not running.
    EXPECT_EQ(starts.size(), GetParam().installed && !GetParam().running);
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, BibleTimeFallback,
    testing::Values(FallbackCase{"NotInstalled", false, false, true,
                                 "BibleTime is not installed: install the package bibletime"},
                    FallbackCase{"Running", true, true, true,
                                 "BibleTime is running and takes no reading from other programs"},
                    FallbackCase{"StartFails", true, false, false,
                                 "BibleTime could not be started"}),
    tests::RowName());

const QString Ended = QStringLiteral("BibleTime ended before it could show the reading: it ");

struct EndCase {
    const char *name;
    std::chrono::milliseconds after; // when the started BibleTime ends
    bridges::ProgramEnd end;
    std::chrono::milliseconds settle;
    const char *note; // nullptr: it took the reading
};

class BibleTimeEnd : public BibleTimeBridge, public testing::WithParamInterface<EndCase> {};

TEST_P(BibleTimeEnd, BeforeItSettlesOpensTheReaderWithHowItEnded)
{
    endsAfter = GetParam().after;
    end = GetParam().end;
    auto bridge = make(QStringLiteral("/usr/bin/bibletime"), {10s, GetParam().settle, 60s});
    bridge.open(reading("Genesis 1-4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasEnded; }, 10000));
    EXPECT_EQ(starts.size(), 1);
    if (!GetParam().note) {
        EXPECT_TRUE(reader.shown.empty());
        return;
    }
    ASSERT_EQ(reader.shown.size(), 1u);
    EXPECT_EQ(reader.shown[0].first, QStringLiteral("Genesis 1-4"));
    EXPECT_EQ(reader.shown[0].second, Ended + QString::fromLatin1(GetParam().note));
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, BibleTimeEnd,
    testing::Values(
        // The bridge only saw that BibleTime started: an exit at once lost the reading.
        EndCase{"ExitsAtOnce", 0ms, {Exited, 3}, 10s, "exited with status 3"},
        EndCase{"CrashesWhileStarting",
                30ms,
                {Signalled, 11},
                10s,
                "was ended by signal 11 (Segmentation fault)"},
        // Any status: a clean exit before it is up has not shown the reading either.
        EndCase{"ExitsCleanlyWhileStarting", 0ms, {Exited, 0}, 10s, "exited with status 0"},
        // The user closes a BibleTime that has been up for a while: no reader.
        EndCase{"EndsAfterSettling", 200ms, {Exited, 0}, 20ms, nullptr}),
    tests::RowName());

TEST_F(BibleTimeBridge, KnownBrokenIsNotStartedAgainOnEachPress)
{
    // 50 presses started a BibleTime that exits with status 3 eleven times, and showed nothing.
    endsAfter = 0ms;
    auto bridge = make();
    bridge.open(reading("Genesis 1-4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasEnded; }, 10000));
    const char *const readings[] = {"Genesis 1-4", "Psalms 119", "Obadiah, Jonah"};
    // The first is a quick repeat of the start's own reading: it is not on its way any more.
    for (int press = 0; press < 50; ++press)
        bridge.open(reading(readings[press % 3]));
    EXPECT_EQ(starts.size(), 1);
    ASSERT_EQ(reader.shown.size(), 51u);
    EXPECT_EQ(reader.shown[1].first, QStringLiteral("Genesis 1-4"));
    EXPECT_EQ(reader.shown.back().first, QStringLiteral("Psalms 119"));
    for (const auto &[shown, note] : reader.shown)
        EXPECT_EQ(note, Ended + QStringLiteral("exited with status 3"));
    EXPECT_FALSE(bridge.isNeeded());
}

TEST_F(BibleTimeBridge, TriesAgainOnceTheRetryTimeHasPassed)
{
    endsAfter = 0ms;
    auto bridge = make(QStringLiteral("/usr/bin/bibletime"), {10s, 10s, 1ms});
    bridge.open(reading("Genesis 1-4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasEnded; }, 10000));
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return since.hasExpired(2); }, 1000));
    bridge.open(reading("Psalms 119"));
    EXPECT_EQ(starts.size(), 2);
}

TEST_F(BibleTimeBridge, OneStartAtATimeEvenWhenProcNoLongerShowsIt)
{
    // Ended but not reaped yet: /proc holds no environment for it, so the probe misses it.
    showsInProc = false;
    endsAfter = 100ms;
    auto bridge = make();
    bridge.open(reading("Genesis 1-4"));
    EXPECT_TRUE(bridge.isNeeded());
    bridge.open(reading("Psalms 119"));
    EXPECT_EQ(starts.size(), 1);
    ASSERT_EQ(reader.shown.size(), 1u);
    EXPECT_EQ(reader.shown[0].second,
              QStringLiteral("BibleTime is running and takes no reading from other programs"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasEnded; }, 10000));
    // Its end shows the last reading, not the one it was started with, with the reason.
    ASSERT_EQ(reader.shown.size(), 2u);
    EXPECT_EQ(reader.shown[1].first, QStringLiteral("Psalms 119"));
    EXPECT_EQ(reader.shown[1].second, Ended + QStringLiteral("exited with status 3"));
}

struct ChildCase {
    const char *name;
    QStringList arguments; // of /bin/sh
    bool endFromOutside;   // SIGTERM once it runs
    bool reapedElsewhere;  // SIGCHLD ignored: the kernel reaps it before we can
    bridges::ProgramEnd end;
};

class ChildProgram : public testing::TestWithParam<ChildCase> {};

TEST_P(ChildProgram, ReportsHowItEndedAndLeavesNoZombie)
{
    std::optional<bridges::ProgramEnd> ended;
    const auto previous = std::signal(SIGCHLD, GetParam().reapedElsewhere ? SIG_IGN : SIG_DFL);
    const auto child = bridges::startWatched(QStringLiteral("/bin/sh"), GetParam().arguments,
                                             [&](const bridges::ProgramEnd &end) { ended = end; });
    ASSERT_TRUE(child);
    // A session of its own, as a detached start gives it. A child that the system reaps by
    // itself may be gone before it can be asked (a CI run caught it).
    if (!GetParam().reapedElsewhere) {
        EXPECT_EQ(getsid(child->pid()), child->pid());
    }
    if (GetParam().endFromOutside)
        ::kill(child->pid(), SIGTERM);
    const bool hasEnded = QTest::qWaitFor([&] { return ended.has_value(); }, 10000);
    std::signal(SIGCHLD, previous);
    ASSERT_TRUE(hasEnded);
    EXPECT_EQ(ended->kind, GetParam().end.kind);
    EXPECT_EQ(ended->number, GetParam().end.number);
    EXPECT_EQ(::waitpid(child->pid(), nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, ChildProgram,
    testing::Values(
        ChildCase{
            "Exits", {QStringLiteral("-c"), QStringLiteral("exit 3")}, false, false, {Exited, 3}},
        ChildCase{"Crashes",
                  {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$")},
                  false,
                  false,
                  {Signalled, 11}},
        ChildCase{"EndedFromOutside",
                  {QStringLiteral("-c"), QStringLiteral("exec sleep 30")},
                  true,
                  false,
                  {Signalled, 15}},
        // Its end is still seen, once, rather than a pidfd that stays readable for ever.
        ChildCase{"ReapedElsewhere",
                  {QStringLiteral("-c"), QStringLiteral("exit 3")},
                  false,
                  true,
                  {bridges::ProgramEnd::Kind::Unknown, 0}}),
    tests::RowName());

// Without a pidfd (a sandbox that refuses the call) the end was never seen: the bridge took
// BibleTime for running for ever, and the child stayed a zombie.
TEST(StartWatched, WithoutAPidfdTheEndIsStillSeen)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        ::_exit(3);
    std::optional<bridges::ProgramEnd> ended;
    bridges::ChildProgram child(pid, -1, [&](const bridges::ProgramEnd &end) { ended = end; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 10000));
    EXPECT_EQ(ended->kind, bridges::ProgramEnd::Kind::Exited);
    EXPECT_EQ(ended->number, 3);
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(StartWatched, AProgramThatCannotRunIsNotStarted)
{
    bool ended = false;
    EXPECT_FALSE(bridges::startWatched(QStringLiteral("/nonexistent/bibletime"), {},
                                       [&](const bridges::ProgramEnd &) { ended = true; }));
    EXPECT_FALSE(ended);
}

struct SettingsCase {
    const char *name;
    const char *text; // nullptr: no file
    std::optional<QString> bible;
};

class DefaultBible : public testing::TestWithParam<SettingsCase> {};

TEST_P(DefaultBible, IsReadFromTheSettingsFile)
{
    const tests::TempFolder folder;
    if (GetParam().text)
        folder.write("bibletimerc", GetParam().text);
    EXPECT_EQ(bridges::defaultBibleIn(folder.qFilePath("bibletimerc")), GetParam().bible);
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, DefaultBible,
    testing::Values(
        // As BibleTime 3.0.3 writes it once a Bible is chosen in its settings dialog.
        SettingsCase{"Chosen",
                     "[General]\nbtconfig_api_version=1\n\n[settings]\n"
                     "defaults\\standardBible=engKJV2006eb\ndefaults\\standardCommentary=\n",
                     QStringLiteral("engKJV2006eb")},
        SettingsCase{"Empty", "[settings]\ndefaults\\standardBible=\n", std::nullopt},
        // A first run writes no default at all.
        SettingsCase{"NotWritten", "[General]\nbtconfig_api_version=1\n", std::nullopt},
        SettingsCase{"OtherSection", "[GUI]\ndefaults\\standardBible=KJV\n", std::nullopt},
        SettingsCase{"NoFile", nullptr, std::nullopt}),
    tests::RowName());

struct DesktopCase {
    const char *name;
    QByteArray environment;
    QByteArray display;
    QByteArray wayland;
    bool same;
};

class OnDesktop : public testing::TestWithParam<DesktopCase> {};

TEST_P(OnDesktop, ComparesTheDisplays)
{
    EXPECT_EQ(bridges::onDesktop(GetParam().environment, GetParam().display, GetParam().wayland),
              GetParam().same);
}

using namespace Qt::Literals::StringLiterals;

INSTANTIATE_TEST_SUITE_P(
    Bridges, OnDesktop,
    testing::Values(DesktopCase{"SameDisplay", "HOME=/h\0DISPLAY=:1\0"_ba, ":1", "", true},
                    DesktopCase{"OtherDisplay", "DISPLAY=:12\0"_ba, ":1", "", false},
                    // A name that merely ends in DISPLAY is another variable.
                    DesktopCase{"OtherVariable", "XDISPLAY=:1\0"_ba, ":1", "", false},
                    DesktopCase{"SameWayland", "WAYLAND_DISPLAY=wayland-0\0"_ba, "", "wayland-0",
                                true},
                    DesktopCase{"NoDisplayAnywhere", "HOME=/h\0"_ba, "", "", true},
                    DesktopCase{"TheirsOnly", "DISPLAY=:1\0"_ba, "", "", false}),
    tests::RowName());

} // namespace
