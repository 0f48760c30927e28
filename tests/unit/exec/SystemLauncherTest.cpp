// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Starting real programs, without a session bus (ctest runs these without one).

#include "platform/exec/SystemLauncher.h"

#include "tests/support/Poll.h"
#include "tests/unit/exec/TempFolder.h"

#include <QDBusConnection>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
        + record.string() + ".part' && mv '" + record.string() + ".part' '" + record.string() + "'\n";
}

// The lines of `file` once it exists, waiting at most `deadline`.
std::optional<std::vector<std::string>> waitForLines(const fs::path &file, std::chrono::milliseconds deadline)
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
    std::string folder;       // where the program lies, under the test's folder
    std::string file;         // its file name
    std::string commandLine;  // "{root}" stands for the test's folder
    int showCommand;
    std::vector<std::string> arguments;
};

class Start : public testing::TestWithParam<StartCase> {};

TEST_P(Start, RunsTheProgramWithoutAShell)
{
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected()) << "these tests expect no session bus";
    const StartCase &c = GetParam();
    TempFolder root;
    const fs::path record = root.path() / "record";
    const fs::path program = root.write(fs::path(c.folder) / c.file, recorderScript(record));
    std::string commandLine = c.commandLine;
    if (const std::size_t at = commandLine.find("{root}"); at != std::string::npos)
        commandLine.replace(at, 6, root.path().string());
    platform::SystemLauncher launcher({root.path() / "drives", 'c', root.path()});

    EXPECT_GT(launcher.winExec(commandLine, c.showCommand), 31u);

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
        StartCase{"BlanksInTheFolder", "drives/c/my bible", "qvwin", R"(c:\my bible\qvwin.exe)", 1, {}},
        StartCase{"QuotesInTheFolder", "drives/c/say \"hi\" 'there'", "qvwin",
                  R"(c:\say "hi" 'there'\qvwin.exe)", 1, {}},
        StartCase{"ShellCharactersInTheFolder", "drives/c/a;b $(touch pwned) `touch pwned` |&<>", "qvwin",
                  R"(c:\a;b $(touch pwned) `touch pwned` |&<>\qvwin.exe)", 1, {}},
        StartCase{"TrailingBackslashInTheFolder", "drives/c/qvwin", "qvwin", R"(c:\qvwin\\qvwin.exe)", 1, {}},
        StartCase{"EmptyFolder", "drives/c", "qvwin", R"(\qvwin.exe)", 1, {}},
        StartCase{"LetterCase", "drives/c/QvWin", "QVWIN.EXE", R"(C:\qvwin\qvwin.exe)", 1, {}},
        StartCase{"NativeFolderWithBlanks", "native dir", "qvwin", R"({root}/native dir\qvwin.exe)", 1, {}},
        StartCase{"QuotedNameAndArguments", "drives/c/my bible", "qvwin",
                  R"("c:\my bible\qvwin.exe" a "b c" d\"e $(x))", 1, {"a", "b c", "d\"e", "$(x)"}}),
    [](const testing::TestParamInfo<StartCase> &row) { return std::string(row.param.name); });

struct FailCase {
    const char *name;
    std::string file;         // under drives/c/qvwin; "" for none
    std::string content;
    mode_t mode;
    std::string commandLine;
    unsigned error;
};

class StartFails : public testing::TestWithParam<FailCase> {};

TEST_P(StartFails, WithTheClassicErrorNumber)
{
    const FailCase &c = GetParam();
    TempFolder root;
    root.folder("drives/c/qvwin");
    if (!c.file.empty())
        root.write("drives/c/qvwin/" + c.file, c.content, c.mode);
    platform::SystemLauncher launcher({root.path() / "drives", 'c', root.path()});

    EXPECT_EQ(launcher.winExec(c.commandLine, platform::SW_SHOWNORMAL), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    SystemLauncher, StartFails,
    testing::Values(
        FailCase{"MissingProgram", "", "", 0, R"(c:\qvwin\qvwin.exe)", platform::WinExecFileNotFound},
        FailCase{"MissingFolder", "", "", 0, R"(c:\nowhere\qvwin.exe)", platform::WinExecPathNotFound},
        FailCase{"NotExecutable", "qvwin", "#!/bin/sh\n", 0644, R"(c:\qvwin\qvwin.exe)",
                 platform::WinExecAccessDenied},
        // Found and executable, but no format the system can run: the exec's own error.
        FailCase{"NoKnownFormat", "qvwin", std::string("\x7f\x01\x02garbage", 10), 0755,
                 R"(c:\qvwin\qvwin.exe)", platform::WinExecBadFormat},
        FailCase{"EmptyCommandLine", "", "", 0, "  ", platform::WinExecFileNotFound}),
    [](const testing::TestParamInfo<FailCase> &row) { return std::string(row.param.name); });

TEST(SystemLauncher, WithoutASessionBusReturnsOnceStarted)
{
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected()) << "this test expects no session bus";
    TempFolder root;
    const fs::path pidFile = root.path() / "pid";
    root.write("drives/c/qvwin/qvwin",
               "#!/bin/sh\necho $$ > '" + pidFile.string() + "'\nexec sleep 30\n");
    platform::SystemLauncher launcher({root.path() / "drives", 'c', root.path()});

    const auto begin = std::chrono::steady_clock::now();
    EXPECT_GT(launcher.winExec(R"(c:\qvwin\qvwin.exe)", platform::SW_SHOWNORMAL), 31u);
    const auto spent = std::chrono::steady_clock::now() - begin;

    EXPECT_LT(spent, 1s);
    const auto pid = waitForLines(pidFile, 5s);
    ASSERT_TRUE(pid && !pid->empty());
    ::kill(std::stoi(pid->front()), SIGTERM);
}

} // namespace
