// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "settings/SettingsSteps.h"

#include "tests/support/Poll.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The window as the steps see it, with a log of what they did to it.
struct FakeWindow final : settings::SettingsTarget {
    // Neither value is the default of 100, so a load that left an edge untouched would show.
    int m_left = 260, m_top = 395; // the stored layout's place
    bool m_onTop = false;
    // When false, a save must leave Left and Top in the file alone.
    bool m_positionKnown = true;
    // Mutable, because the const getters add their reads to it: the order of reads and writes is
    // what one of the tests compares.
    mutable std::vector<std::string> log;
    int left() const override
    {
        log.push_back("read left");
        return m_left;
    }
    int top() const override
    {
        log.push_back("read top");
        return m_top;
    }
    // Tests prepare a window through its fields and not through the setters, so the log holds only
    // what the code under test did.
    void setLeft(int v) override
    {
        m_left = v;
        log.push_back("left=" + std::to_string(v));
    }
    void setTop(int v) override
    {
        m_top = v;
        log.push_back("top=" + std::to_string(v));
    }
    bool onTop() const override
    {
        log.push_back("read box");
        return m_onTop;
    }
    void setOnTop(bool v) override
    {
        m_onTop = v;
        log.push_back(v ? "box on" : "box off");
    }
    // Not logged, so the expected log does not depend on whether the position is asked for.
    bool positionKnown() const override { return m_positionKnown; }
};

// Each test has a folder of its own for its settings file.
class SettingsFolder : public testing::Test {
protected:
    // The name that openSettingsFile must choose within the folder; the loading test checks that
    // the two agree.
    std::string path() const { return m_folder.filePath("pelarin.ini"); }
    // Files are written and compared byte for byte, because line ends, and text that is no valid
    // setting, matter to the tests.
    void writeFile(const std::string &text) const { tests::writeBytes(path(), text); }
    std::string readFile() const { return tests::readBytes(path()); }

    tests::TempFolder m_folder;
};

struct LoadCase {
    const char *name;
    const char *file; // nullptr: no file
    int left, top;
    bool onTop;
    const char *qvDir;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one from SettingsFolder.
class Loading : public SettingsFolder, public testing::WithParamInterface<LoadCase> {};

TEST_P(Loading, AppliesTheFile)
{
    const LoadCase &row = GetParam();
    // Without a file the settings must still open, and loading them gives the defaults.
    if (row.file)
        writeFile(row.file);
    const auto file = settings::openSettingsFile(m_folder.path().string());
    EXPECT_EQ(file->fileName(), path());
    settings::FolderText qvDir;
    FakeWindow window;
    settings::loadSettings(*file, qvDir, window);
    EXPECT_EQ(window.m_left, row.left);
    EXPECT_EQ(window.m_top, row.top);
    EXPECT_EQ(window.m_onTop, row.onTop);
    EXPECT_EQ(qvDir.view(), row.qvDir);
}

// A missing or unreadable number gives 100 for an edge and off for the box, each key by itself.
// Hexadecimal is read with 0x or $, both 200 here, but not with a minus sign before it. 70000 is
// 4464 in its low 16 bits, still above 1000, so it becomes 100. A Directory key that is there but
// empty gives an empty folder; only a missing one gives the default.
INSTANTIATE_TEST_SUITE_P(
    Settings, Loading,
    testing::Values(
        LoadCase{"NoFile", nullptr, 100, 100, false, "c:\\qvwin"},
        LoadCase{"EmptyFile", "", 100, 100, false, "c:\\qvwin"},
        LoadCase{"OtherSectionOnly", "[Other]\nLeft=5\n", 100, 100, false, "c:\\qvwin"},
        LoadCase{"Stored", "[Pelarin]\nLeft=20\nTop=30\nOnTop=1\nDirectory=d:\\bible\n", 20, 30,
                 true, "d:\\bible"},
        LoadCase{"EdgeOf1000Stays", "[Pelarin]\nLeft=1000\nTop=1000\n", 1000, 1000, false,
                 "c:\\qvwin"},
        LoadCase{"Above1000GivesDefault", "[Pelarin]\nLeft=1001\nTop=1500\n", 100, 100, false,
                 "c:\\qvwin"},
        LoadCase{"EachEdgeByItself", "[Pelarin]\nLeft=20\nTop=5000\n", 20, 100, false, "c:\\qvwin"},
        LoadCase{"NegativeStays", "[Pelarin]\nLeft=-40\nTop=20\n", -40, 20, false, "c:\\qvwin"},
        LoadCase{"Hexadecimal", "[Pelarin]\nLeft=0xC8\nTop=$c8\n", 200, 200, false, "c:\\qvwin"},
        LoadCase{"LeadingSpace", "[Pelarin]\nLeft= 200\n", 200, 100, false, "c:\\qvwin"},
        LoadCase{"NotANumber", "[Pelarin]\nLeft=250px\nTop=-0xC8\n", 100, 100, false, "c:\\qvwin"},
        LoadCase{"EmptyValues", "[Pelarin]\nLeft=\nTop=\nOnTop=\n", 100, 100, false, "c:\\qvwin"},
        // Low 16 bits, signed, before the test against 1000.
        LoadCase{"SixteenBitsMinusOne", "[Pelarin]\nLeft=65535\n", -1, 100, false, "c:\\qvwin"},
        LoadCase{"SixteenBitsAbove1000", "[Pelarin]\nLeft=70000\n", 100, 100, false, "c:\\qvwin"},
        // 66536 is 1000 in its low 16 bits: it stays only if the reduction comes first.
        LoadCase{"SixteenBitsToTheBound", "[Pelarin]\nLeft=66536\n", 1000, 100, false, "c:\\qvwin"},
        LoadCase{"OnTopTwo", "[Pelarin]\nOnTop=2\n", 100, 100, true, "c:\\qvwin"},
        LoadCase{"OnTopMinusOne", "[Pelarin]\nOnTop=-1\n", 100, 100, true, "c:\\qvwin"},
        LoadCase{"OnTopYes", "[Pelarin]\nOnTop=yes\n", 100, 100, false, "c:\\qvwin"},
        LoadCase{"OnTopTrue", "[Pelarin]\nOnTop=true\n", 100, 100, false, "c:\\qvwin"},
        LoadCase{"EmptyDirectory", "[Pelarin]\nDirectory=\n", 100, 100, false, ""},
        // Quoted values read without their quotes, as a file from the old system means them.
        LoadCase{"QuotedValues",
                 "[Pelarin]\r\nLeft=\"120\"\r\nTop='0x20'\r\nOnTop=\"1\"\r\n"
                 "Directory=\"Q:\\My Bible\\QV Win\"\r\n",
                 120, 32, true, "Q:\\My Bible\\QV Win"},
        LoadCase{"GarbageFile", "\x01\x02\xff\xfe[Pel\0arin\nLeft=5", 100, 100, false,
                 "c:\\qvwin"}),
    tests::RowName());

TEST_F(SettingsFolder, LoadingSetsBothEdgesBeforeTestingAndTheBoxLast)
{
    writeFile("[Pelarin]\nLeft=1200\nTop=1300\nOnTop=1\n");
    const auto file = settings::openSettingsFile(m_folder.path().string());
    settings::FolderText qvDir;
    FakeWindow window;
    settings::loadSettings(*file, qvDir, window);
    // The limit is applied to what the window reports, not to the number from the file: 1200 is
    // set, read back, found above 1000 and replaced by 100. The box is set once and not read.
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"left=1200", "top=1300", "read left", "left=100",
                                        "read top", "top=100", "box on"}));
}

TEST_F(SettingsFolder, FolderKeepsIts255FirstCharacters)
{
    writeFile("[Pelarin]\nDirectory=" + std::string(300, 'x') + "\n");
    const auto file = settings::openSettingsFile(m_folder.path().string());
    settings::FolderText qvDir;
    FakeWindow window;
    settings::loadSettings(*file, qvDir, window);
    // The last 45 characters are dropped, and loading goes on without an error.
    EXPECT_EQ(qvDir.view(), std::string(255, 'x'));
}

TEST_F(SettingsFolder, FirstSaveWritesExactlyTheThreeKeys)
{
    // The folder does not exist yet. Opening must manage without it, and after the save both the
    // folder and the file are there.
    auto file = settings::openSettingsFile((m_folder.path() / "new-folder").string());
    FakeWindow window;
    window.m_left = 100;
    window.m_top = 100;
    settings::saveSettings(*file, window);
    // Directory is read but not saved, so the next load of this file still gives the default
    // folder.
    EXPECT_EQ(tests::readBytes(m_folder.path() / "new-folder" / "pelarin.ini"),
              "[Pelarin]\nLeft=100\nTop=100\nOnTop=0\n");
}

TEST_F(SettingsFolder, SaveKeepsWhatTheUserWrote)
{
    writeFile(
        "; my settings\r\n[Pelarin]\r\nDirectory=d:\\bible\r\nleft = 5\r\n\r\n[Other]\r\nx=1\r\n");
    auto file = settings::openSettingsFile(m_folder.path().string());
    FakeWindow window;
    window.m_left = -40;
    window.m_top = 1200;
    window.m_onTop = true;
    settings::saveSettings(*file, window);
    // The key is found whatever its case, and keeps its spelling and the blanks around the sign.
    // Missing keys go behind the last one of their section, before the blank line, with the line
    // ends of the file. Top is stored as 1200: the limit of 1000 belongs to loading, which would
    // turn it into 100.
    EXPECT_EQ(readFile(),
              "; my settings\r\n[Pelarin]\r\nDirectory=d:\\bible\r\nleft = -40\r\n"
              "Top=1200\r\nOnTop=1\r\n\r\n[Other]\r\nx=1\r\n");
}

// On Wayland the window reported the origin minus Qt's own title-bar margins (-3, -30), which
// put the next X11 start's title bar off the screen.
TEST_F(SettingsFolder, UnknownPositionLeavesLeftAndTopAsTheFileHasThem)
{
    struct Case {
        const char *name, *before, *after;
    };
    // The cases are good numbers, no file content at all, and a value that is no number. In each
    // of them only OnTop may change or appear.
    const Case cases[] = {
        {"both kept", "[Pelarin]\nLeft=300\nTop=200\nOnTop=0\n",
         "[Pelarin]\nLeft=300\nTop=200\nOnTop=1\n"},
        {"none made up", "", "[Pelarin]\nOnTop=1\n"},
        {"a bad one kept as written", "[Pelarin]\nLeft=250px\n",
         "[Pelarin]\nLeft=250px\nOnTop=1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rewritten before it is opened, so no case sees what the one before it saved.
        writeFile(c.before);
        auto file = settings::openSettingsFile(m_folder.path().string());
        FakeWindow window;
        // Neither -3 nor -30 may turn up in the file afterwards.
        window.m_left = -3;
        window.m_top = -30;
        // The box differs from the file, which shows that the save still happens and only leaves
        // out the position.
        window.m_onTop = true;
        window.m_positionKnown = false;
        settings::saveSettings(*file, window);
        EXPECT_EQ(readFile(), c.after);
    }
}

TEST_F(SettingsFolder, FailedSaveThrowsOnceAndWritesNothing)
{
    // A folder where the file should be: it can be neither read nor replaced, even by root.
    fs::create_directories(m_folder.path() / "pelarin.ini");
    // Opening stands outside the try: a folder in the place of the file must not make it throw,
    // only the save may.
    auto file = settings::openSettingsFile(m_folder.path().string());
    FakeWindow window;
    // Captured from here on, so the text compared below is what the save itself printed.
    testing::internal::CaptureStderr();
    try {
        settings::saveSettings(*file, window);
        // Reached only if the save returns without throwing.
        FAIL() << "the write did not fail";
    } catch (const platform::EIniFileException &error) {
        // The exception has the short text. The line on stderr adds the name of the program and
        // the reason given by the system.
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path());
    }
    // One line for the three keys.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "settings_tests: Unable to write to " + path() + ": Is a directory\n");
    EXPECT_TRUE(fs::is_directory(m_folder.path() / "pelarin.ini"));
    // A default-constructed iterator is the end, so equality means that nothing was put into the
    // folder.
    EXPECT_EQ(fs::directory_iterator(m_folder.path() / "pelarin.ini"), fs::directory_iterator());
}

// kill -9 while the settings are saved leaves all three keys as they were or all three new.
// Each key was a replacement of the file of its own, and a kill between two left Left new and
// Top old.
TEST_F(SettingsFolder, KilledSaveLeavesAllKeysOldOrAllNew)
{
    // The two states differ in all three keys, so a mixture such as Left=2 with Top=1 equals
    // neither.
    const std::string before = "[Pelarin]\nLeft=1\nTop=1\nOnTop=0\n";
    const std::string after = "[Pelarin]\nLeft=2\nTop=2\nOnTop=1\n";
    writeFile(before);
    // One kill meets one moment of a save; twenty rounds try more of them.
    for (int round = 0; round < 20; ++round) {
        // Either state may be the start, as the round before ends with whichever was saved last.
        const std::string start = readFile();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child does not leave this block: it saves until it is killed, or ends with
            // _exit, which runs no destructors. The folder and the rest of the test run stay with
            // the parent.
            auto file = settings::openSettingsFile(m_folder.path().string());
            FakeWindow window;
            for (int i = 0;; ++i) {
                // The first save must differ from the start, or the parent could miss it. From the
                // old state i = 0 gives 2, 2 and on; from the new state the added 1 makes it odd
                // and gives 1, 1 and off. After that the two alternate.
                const bool odd = (i + (start == after ? 1 : 0)) % 2 == 1;
                window.m_left = window.m_top = odd ? 1 : 2;
                window.m_onTop = !odd;
                try {
                    settings::saveSettings(*file, window);
                } catch (const platform::EIniFileException &) {
                    ::_exit(1);
                }
            }
        }
        // Kill it as soon as the file has changed, wherever the writer then is.
        const bool changed =
            tests::pollUntil(std::chrono::seconds(20), [&] { return readFile() != start; });
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Asserted only after the child has been killed and waited for, so that a failed round
        // leaves no writer behind.
        ASSERT_TRUE(changed) << "round " << round << ": the writer changed nothing";
        // Read again now that the writer is gone: it may have saved more than once since the
        // change was seen, so either state is right.
        const std::string now = readFile();
        ASSERT_TRUE(now == before || now == after) << "round " << round << ":\n" << now;
    }
}

} // namespace
