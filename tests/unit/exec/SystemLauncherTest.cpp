// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Starting real programs, without a session bus (ctest runs these without one).

#include "platform/exec/SystemLauncher.h"
#include "platform/exec/SessionBusReadiness.h"

#include "tests/support/Await.h"
#include "tests/support/Poll.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <QDBusConnection>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

using testing::ElementsAreArray;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A program that writes what it was started with, its argv one per line and then its show
// command, into `record`, all at once.
std::string recorderScript(const fs::path &record)
{
    return "#!/bin/sh\n"
           "{ for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done; "
           "printf 'show=%s\\n' \"$PELARIN_SHOW_COMMAND\"; } > '"
        + record.string() + ".part' && mv '" + record.string() + ".part' '" + record.string()
        + "'\n";
}

// The lines of `file` once it exists, waiting at most `deadline`.
std::optional<std::vector<std::string>> waitForLines(const fs::path &file,
                                                     std::chrono::milliseconds deadline)
{
    if (!tests::pollUntil(deadline, [&] { return fs::exists(file); }))
        return std::nullopt;
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct StartCase {
    const char *name;
    std::string folder;      // where the program lies, under the test's folder
    std::string file;        // its file name
    std::string commandLine; // "{root}" stands for the test's folder
    int showCommand;
    std::vector<std::string> arguments;
};

class Start : public testing::TestWithParam<StartCase> {};

TEST_P(Start, RunsTheProgramWithoutAShell)
{
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected())
        << "these tests expect no session bus";
    const StartCase &c = GetParam();
    tests::TempFolder root;
    const fs::path record = root.path() / "record";
    const fs::path program = root.writeProgram(fs::path(c.folder) / c.file, recorderScript(record));
    std::string commandLine = c.commandLine;
    if (const std::size_t at = commandLine.find("{root}"); at != std::string::npos)
        commandLine.replace(at, 6, root.path().string());
    platform::SystemLauncher launcher({root.path() / "drives", 'c', root.path()});

    EXPECT_GT(await::winExec(launcher, commandLine, c.showCommand), 31u);

    std::vector<std::string> expected{program.string()};
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    expected.push_back("show=" + std::to_string(c.showCommand));
    const auto lines = waitForLines(record, 5s);
    ASSERT_TRUE(lines) << "the program did not run";
    EXPECT_THAT(*lines, ElementsAreArray(expected));
    // Had a shell read the folder's name, it would have made this file.
    EXPECT_FALSE(fs::exists(root.path() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

INSTANTIATE_TEST_SUITE_P(
    SystemLauncher, Start,
    testing::Values(
        StartCase{"Plain", "drives/c/qvwin", "qvwin", R"(c:\qvwin\qvwin.exe)", 1, {}},
        StartCase{"FallbackNameMinimised", "drives/c/qvwin", "qvwin", R"(c:\qvwin\QVWIN)", 7, {}},
        StartCase{
            "BlanksInTheFolder", "drives/c/my bible", "qvwin", R"(c:\my bible\qvwin.exe)", 1, {}},
        StartCase{"QuotesInTheFolder",
                  "drives/c/say \"hi\" 'there'",
                  "qvwin",
                  R"(c:\say "hi" 'there'\qvwin.exe)",
                  1,
                  {}},
        StartCase{"ShellCharactersInTheFolder",
                  "drives/c/a;b $(touch pwned) `touch pwned` |&<>",
                  "qvwin",
                  R"(c:\a;b $(touch pwned) `touch pwned` |&<>\qvwin.exe)",
                  1,
                  {}},
        StartCase{"TrailingBackslashInTheFolder",
                  "drives/c/qvwin",
                  "qvwin",
                  R"(c:\qvwin\\qvwin.exe)",
                  1,
                  {}},
        StartCase{"EmptyFolder", "drives/c", "qvwin", R"(\qvwin.exe)", 1, {}},
        StartCase{"LetterCase", "drives/c/QvWin", "QVWIN.EXE", R"(C:\qvwin\qvwin.exe)", 1, {}},
        StartCase{"NativeFolderWithBlanks",
                  "native dir",
                  "qvwin",
                  R"({root}/native dir\qvwin.exe)",
                  1,
                  {}},
        StartCase{"QuotedNameAndArguments",
                  "drives/c/my bible",
                  "qvwin",
                  R"("c:\my bible\qvwin.exe" a "b c" d\"e $(x))",
                  1,
                  {"a", "b c", "d\"e", "$(x)"}}),
    tests::RowName());

struct FailCase {
    const char *name;
    std::string file; // under drives/c/qvwin; "" for none
    std::string content;
    mode_t mode;
    std::string commandLine;
    unsigned error;
};

class StartFails : public testing::TestWithParam<FailCase> {};

TEST_P(StartFails, WithTheClassicErrorNumber)
{
    const FailCase &c = GetParam();
    tests::TempFolder root;
    root.folder("drives/c/qvwin");
    if (!c.file.empty())
        root.write("drives/c/qvwin/" + c.file, c.content, fs::perms(c.mode));
    platform::SystemLauncher launcher({root.path() / "drives", 'c', root.path()});

    EXPECT_EQ(await::winExec(launcher, c.commandLine, platform::SW_SHOWNORMAL), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    SystemLauncher, StartFails,
    testing::Values(FailCase{"MissingProgram", "", "", 0, R"(c:\qvwin\qvwin.exe)",
                             platform::WinExecFileNotFound},
                    FailCase{"MissingFolder", "", "", 0, R"(c:\nowhere\qvwin.exe)",
                             platform::WinExecPathNotFound},
                    FailCase{"NotExecutable", "qvwin", "#!/bin/sh\n", 0644, R"(c:\qvwin\qvwin.exe)",
                             platform::WinExecAccessDenied},
                    // Found and executable, but no format the system can run: the exec's own error.
                    FailCase{"NoKnownFormat", "qvwin", std::string("\x7f\x01\x02garbage", 10), 0755,
                             R"(c:\qvwin\qvwin.exe)", platform::WinExecBadFormat},
                    FailCase{"EmptyCommandLine", "", "", 0, "  ", platform::WinExecFileNotFound}),
    tests::RowName());

void noSignalHandled(int)
{
}

// Nothing of ours reaches the program: no open file but the standard streams, no blocked or
// ignored signal, no handler (a handled signal must not reach our handler between the start
// and the exec); it leads a session of its own, and once it ends it is no zombie of ours.
TEST(SystemLauncher, StartsTheProgramCleanAndReapsIt)
{
    tests::TempFolder root;
    const fs::path record = root.path() / "record";
    // The shell's own fds, masks and session. The masks are read by the shell itself: while
    // it starts a child, a shell may block every signal for a moment, which a child reading
    // the shell's status could see.
    const std::string report = "exec > " + record.string()
        + ".part; echo $$; ls /proc/$$/fd; "
          "while read -r k v; do case $k in SigBlk:|SigIgn:) "
          "printf '%s\\t%s\\n' $k $v;; esac; done < /proc/$$/status; "
          "cut -d' ' -f6 /proc/$$/stat; "
          "mv "
        + record.string() + ".part " + record.string();
    platform::SystemLauncher launcher({root.path() / "drives", 'c', root.path()});

    const int leaked = ::open("/dev/null", O_RDONLY); // inheritable
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t mask;
    ::sigprocmask(SIG_BLOCK, &blocked, &mask);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction handle {};
    handle.sa_handler = noSignalHandled;
    struct sigaction oldInt {};
    struct sigaction oldTerm {};
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGTERM, &handle, &oldTerm);
    const auto result = await::winExec(launcher, "/bin/sh -c \"" + report + "\"", 1);
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    ::close(leaked);

    EXPECT_GT(result, 31u);
    const auto lines = waitForLines(record, 5s);
    ASSERT_TRUE(lines) << "the program did not report";
    ASSERT_EQ(lines->size(), 7u) << testing::PrintToString(*lines);
    const std::string pid = lines->at(0);
    EXPECT_THAT(std::vector<std::string>(lines->begin() + 1, lines->begin() + 5),
                ElementsAreArray({"0", "1", "2", "SigBlk:\t0000000000000000"}));
    // The C library's start leaves its own two internal signals (32 and 33) ignored, which
    // its programs set up again; none of the ordinary ones.
    ASSERT_EQ(lines->at(5).rfind("SigIgn:\t", 0), 0u);
    EXPECT_EQ(std::stoull(lines->at(5).substr(8), nullptr, 16) & 0x7fffffffu, 0u) << lines->at(5);
    EXPECT_EQ(lines->at(6), pid) << "not in a session of its own";
    const fs::path proc = "/proc/" + pid;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(proc); }, 5000)) << "left as a zombie";
}

// The window system the program is to show on, and the startup ID of the user's action, in
// place of what we have: each once, asked anew at each start.
TEST(SystemLauncher, GivesTheProgramTheWindowSystemsVariables)
{
    tests::TempFolder root;
    const fs::path record = root.path() / "record";
    const std::string report = "env | grep -E '^(QT_QPA_PLATFORM|DESKTOP_STARTUP_ID|HOME)=' "
                               "| sort > "
        + record.string() + ".part; mv " + record.string() + ".part " + record.string();
    platform::SystemLauncher launcher({root.path() / "drives", 'c', root.path()});
    unsigned asked = 0;
    launcher.setWindowSystemEnvironment([&asked] {
        ++asked;
        return std::vector<std::string>{"QT_QPA_PLATFORM=xcb",
                                        "DESKTOP_STARTUP_ID=pelarin-1-" + std::to_string(asked)
                                            + "_TIME77"};
    });
    const bool hadPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const QByteArray ours = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DESKTOP_STARTUP_ID", "ours_TIME1");
    for (const std::string which : {"1", "2"}) {
        fs::remove(record);
        EXPECT_GT(await::winExec(launcher, "/bin/sh -c \"" + report + "\"", 1), 31u);
        const auto lines = waitForLines(record, 5s);
        ASSERT_TRUE(lines) << "the program did not report";
        EXPECT_THAT(*lines,
                    ElementsAreArray({"DESKTOP_STARTUP_ID=pelarin-1-" + which + "_TIME77",
                                      "HOME=" + qEnvironmentVariable("HOME").toStdString(),
                                      std::string("QT_QPA_PLATFORM=xcb")}));
    }
    qunsetenv("DESKTOP_STARTUP_ID");
    if (hadPlatform)
        qputenv("QT_QPA_PLATFORM", ours);
    else
        qunsetenv("QT_QPA_PLATFORM");
}

TEST(SystemLauncher, WithoutASessionBusReturnsOnceStarted)
{
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected()) << "this test expects no session bus";
    tests::TempFolder root;
    const fs::path pidFile = root.path() / "pid";
    root.writeProgram("drives/c/qvwin/qvwin",
                      "#!/bin/sh\necho $$ > '" + pidFile.string() + ".part' && mv '"
                          + pidFile.string() + ".part' '" + pidFile.string()
                          + "'\nexec sleep 30\n");
    // The probe on a bus that is not there cannot see claims: nothing is waited for.
    platform::SessionBusReadiness readiness(QDBusConnection::sessionBus());
    EXPECT_FALSE(readiness.arm());
    platform::SystemLauncher launcher({root.path() / "drives", 'c', root.path()}, &readiness);

    const auto begin = std::chrono::steady_clock::now();
    EXPECT_GT(await::winExec(launcher, R"(c:\qvwin\qvwin.exe)", platform::SW_SHOWNORMAL), 31u);
    const auto spent = std::chrono::steady_clock::now() - begin;

    EXPECT_LT(spent, 1s);
    const auto pid = waitForLines(pidFile, 5s);
    ASSERT_TRUE(pid && !pid->empty());
    ::kill(std::stoi(pid->front()), SIGTERM);
}

} // namespace
