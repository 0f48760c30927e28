// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "progress/ReadMarksFile.h"

#include "platform/dates/DateSerial.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using progress::Day;
using tests::readBytes;
using tests::writeBytes;

// Runs progress::ReadMarksFile against real files in a temporary folder and checks three things
// after each step: the bytes on disk, the marks held in memory and the messages on an error
// stream. The fixture supplies the folder, the stream and a fixed date for today, so the expected
// lines can be written out in full. Other programs are played by direct writes to the file, by a
// second object on the same path and by forked processes. That works because each change has to
// start from the file as it is at that moment, not from what the object loaded earlier.
Day day(int year, int month, int dayOfMonth)
{
    return platform::serialFromCivil(year, month, dayOfMonth);
}

// What a stream received, read back from a temporary file.
std::string contents(std::FILE *file)
{
    // Output still in the buffer has to reach the file first, and C requires a reposition between
    // writing to a stream and reading from it.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // c is an int so that a byte of 0xFF is not taken for EOF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

class ReadMarksFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_err = std::tmpfile();
        ASSERT_TRUE(m_err);
    }
    void TearDown() override { std::fclose(m_err); }

    std::string path(const std::string &name) const { return (m_folder.path() / name).string(); }

    tests::TempFolder m_folder;
    std::FILE *m_err = nullptr;
    // Handed to mark as the date of reading, so the text after "read on" does not depend on the
    // day the tests run.
    const Day m_today = day(2026, 12, 26);
};

TEST_F(ReadMarksFileTest, MarkMakesTheFolderAndTheFileAndKeepsTheUsersLines)
{
    const std::string file = path("pelarin/read.txt");
    progress::ReadMarksFile marks(file, m_err);
    EXPECT_TRUE(marks.reload().days().empty());
    ASSERT_EQ(marks.mark(day(2026, 12, 25), m_today).status, platform::WriteStatus::Written);
    EXPECT_EQ(readBytes(file), "2026-12-25 read on 2026-12-26\n");

    // Changes the file behind the object's back. The next two calls must work on these lines and
    // keep the comment and the note, although neither is a mark.
    writeBytes(file, "# synced from my phone\n2026-12-25 read on 2026-12-26\nnotes\n");
    ASSERT_EQ(marks.mark(day(2026, 1, 1), m_today).status, platform::WriteStatus::Written);
    ASSERT_EQ(marks.unmark(day(2026, 12, 25)).status, platform::WriteStatus::Written);
    EXPECT_EQ(readBytes(file), "# synced from my phone\n2026-01-01 read on 2026-12-26\nnotes\n");
    EXPECT_TRUE(marks.marks().isRead(day(2026, 1, 1)));
    EXPECT_FALSE(marks.marks().isRead(day(2026, 12, 25)));
    EXPECT_EQ(contents(m_err), "");
}

TEST_F(ReadMarksFileTest, ReplacesTheFileByARenameAndLeavesNothingBeside)
{
    const std::string file = path("read.txt");
    writeBytes(file, "2026-01-01\n");
    ::chmod(file.c_str(), 0640);
    // A second name for the old file: a write in place would change what it shows.
    const std::string old = path("old");
    ASSERT_EQ(::link(file.c_str(), old.c_str()), 0);

    progress::ReadMarksFile marks(file, m_err);
    ASSERT_EQ(marks.mark(day(2026, 1, 2), m_today).status, platform::WriteStatus::Written);
    // A hard link shares the file's contents, so the old text under this name proves that a new
    // file took over the path.
    EXPECT_EQ(readBytes(old), "2026-01-01\n");
    EXPECT_EQ(readBytes(file), "2026-01-01\n2026-01-02 read on 2026-12-26\n");
    // A newly created file would have default permissions; 0640 has to be carried over from the
    // old one.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(m_folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old", "read.txt"}));
}

// Two programs with the file open: each change is made on the file as it is then.
TEST_F(ReadMarksFileTest, ChangesOfAnotherProgramAreKept)
{
    const std::string file = path("read.txt");
    progress::ReadMarksFile first(file, m_err);
    progress::ReadMarksFile second(file, m_err);
    first.reload();
    second.reload();
    ASSERT_EQ(second.mark(day(2026, 3, 1), m_today).status, platform::WriteStatus::Written);
    // first loaded the folder while there was no file, so the mark for March 1 can reach it only
    // if mark reads the file again.
    ASSERT_EQ(first.mark(day(2026, 3, 2), m_today).status, platform::WriteStatus::Written);
    EXPECT_TRUE(first.marks().isRead(day(2026, 3, 1)));
    // March 3 was never marked. Removing it still counts as Written, and it brings second up to
    // date with the mark that first made.
    ASSERT_EQ(second.unmark(day(2026, 3, 3)).status, platform::WriteStatus::Written);
    EXPECT_TRUE(second.marks().isRead(day(2026, 3, 2)));
    EXPECT_EQ(readBytes(file), "2026-03-01 read on 2026-12-26\n2026-03-02 read on 2026-12-26\n");
}

// Many processes marking at once, each its own days: none of their marks is lost.
TEST_F(ReadMarksFileTest, MarksAtTheSameTimeAreAllKept)
{
    const std::string file = path("read.txt");
    constexpr int Writers = 6;
    constexpr int DaysEach = 8;
    std::vector<pid_t> children;
    for (int writer = 0; writer < Writers; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it neither returns into the test runner nor flushes
        // stream buffers copied from the parent.
        if (child == 0) {
            progress::ReadMarksFile marks(file, stderr);
            bool all = true;
            // The call to mark stands before "&& all", so the remaining days are still marked
            // after a failure. Writer 0 takes days 0 to 7 from January 1, writer 5 takes 40 to 47,
            // and no two writers share a day.
            for (int i = 0; i < DaysEach; ++i)
                all = marks.mark(day(2026, 1, 1) + writer * DaysEach + i, m_today).status
                        == platform::WriteStatus::Written
                    && all;
            ::_exit(all ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    progress::ReadMarksFile marks(file, m_err);
    EXPECT_EQ(marks.reload().days().size(), std::size_t{Writers * DaysEach});
}

TEST_F(ReadMarksFileTest, AFileOverOneMebibyteIsNotOursAndStaysAsItIs)
{
    const std::string file = path("read.txt");
    // The file is 11 bytes over the limit and starts with a valid mark, so an empty result shows
    // that the file was refused as a whole, not read up to the limit.
    const std::string text = "2026-01-01\n" + std::string(platform::MaxFileSize, '#');
    writeBytes(file, text);
    progress::ReadMarksFile marks(file, m_err);
    EXPECT_TRUE(marks.reload().days().empty());
    EXPECT_EQ(marks.mark(day(2026, 1, 2), m_today).status, platform::WriteStatus::TooLarge);
    EXPECT_TRUE(marks.reload().days().empty());
    EXPECT_EQ(readBytes(file), text);
    // Two reloads and one mark ran into the limit, yet the message appears once.
    EXPECT_EQ(contents(m_err),
              "pelarin: " + file
                  + " is larger than 1 MiB: no day is shown as read, and it "
                    "is not written\n");
}

TEST_F(ReadMarksFileTest, AWriteThatFailsSaysWhyAndKeepsTheMarks)
{
    const std::string folder = path("pelarin");
    // A regular file in the folder's place makes creating the folder fail even for root, whom
    // permission bits would not stop.
    writeBytes(folder, "a file where the folder should be");
    const std::string file = folder + "/read.txt";
    progress::ReadMarksFile marks(file, m_err);
    const platform::WriteResult result = marks.mark(day(2026, 1, 2), m_today);
    EXPECT_EQ(result.status, platform::WriteStatus::Failed);
    // The day must not show as read in memory when it did not reach the disk.
    EXPECT_TRUE(marks.marks().days().empty());
    EXPECT_EQ(contents(m_err), "pelarin: cannot write " + file + ": " + result.reason + "\n");
    EXPECT_FALSE(result.reason.empty());
}

} // namespace
