// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/profile/PrivateProfile.h"

#include "TempFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::getPrivateProfileString;
using platform::writePrivateProfileString;
namespace fs = std::filesystem;

namespace {

class PrivateProfileTest : public TempFolderTest {};

TEST_F(PrivateProfileTest, ValueAndDefaultCutTo255Bytes)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[P]\nLong=" + std::string(300, 'a') + "\nWide=" + std::string(254, 'b')
                         + "\xC3\xA9\n");
    EXPECT_EQ(getPrivateProfileString("P", "Long", "", file), std::string(255, 'a'));
    // The two-byte letter would end at byte 256; it goes as a whole.
    EXPECT_EQ(getPrivateProfileString("P", "Wide", "", file), std::string(254, 'b'));
    EXPECT_EQ(getPrivateProfileString("P", "None", std::string(300, 'd'), file),
              std::string(255, 'd'));
}

TEST_F(PrivateProfileTest, CreatesMissingFolders)
{
    const std::string file = path("a/b/c/Pelarin.ini");
    ASSERT_TRUE(writePrivateProfileString("Pelarin", "Left", "100", file));
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=100\n");
}

TEST_F(PrivateProfileTest, SymbolicLinkWrittenThrough)
{
    fs::create_directory(path("real"));
    const std::string target = path("real/Pelarin.ini");
    const std::string link = path("Pelarin.ini");
    const std::string chained = path("Chained.ini");
    writeBytes(target, "[Pelarin]\nLeft=1\n");
    fs::create_symlink("real/Pelarin.ini", link);  // relative, as people make them
    fs::create_symlink(link, chained);

    ASSERT_TRUE(writePrivateProfileString("Pelarin", "Left", "2", link));
    ASSERT_TRUE(writePrivateProfileString("Pelarin", "Top", "3", chained));

    EXPECT_EQ(readBytes(target), "[Pelarin]\nLeft=2\nTop=3\n");
    EXPECT_EQ(fs::read_symlink(link), "real/Pelarin.ini");
    EXPECT_EQ(fs::read_symlink(chained), link);
    EXPECT_EQ(getPrivateProfileString("Pelarin", "Top", "", chained), "3");
}

TEST_F(PrivateProfileTest, DanglingLinkCreatesItsTarget)
{
    const std::string link = path("Pelarin.ini");
    fs::create_symlink("elsewhere/Target.ini", link);
    ASSERT_TRUE(writePrivateProfileString("Pelarin", "Left", "1", link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(path("elsewhere/Target.ini")), "[Pelarin]\nLeft=1\n");
}

TEST_F(PrivateProfileTest, PermissionsKept)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[Pelarin]\n");
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        fs::permissions(file, mode);
        ASSERT_TRUE(writePrivateProfileString("Pelarin", "Left", "1", file));
        EXPECT_EQ(fs::status(file).permissions(), mode) << std::oct << static_cast<int>(mode);
    }
}

// Places where no settings file can be: reading gives the default, writing fails and leaves
// the place as it was. None of these depends on permission bits, so they hold for root too.
TEST_F(PrivateProfileTest, NoFileWhereOtherThingsAre)
{
    writeBytes(path("plain"), "x");
    fs::create_directory(path("Folder.ini"));
    fs::create_symlink("Loop.ini", path("Loop.ini"));
    ASSERT_EQ(::mkfifo(path("Fifo.ini").c_str(), 0600), 0);

    for (const std::string &file : {path("plain/Pelarin.ini"), path("Folder.ini"),
                                    path("Loop.ini"), path("Fifo.ini")}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(getPrivateProfileString("Pelarin", "Left", "dflt", file), "dflt");
        EXPECT_FALSE(writePrivateProfileString("Pelarin", "Left", "1", file));
    }
    EXPECT_EQ(readBytes(path("plain")), "x");
    EXPECT_TRUE(fs::is_empty(path("Folder.ini")));
    EXPECT_EQ(fs::read_symlink(path("Loop.ini")), "Loop.ini");
    EXPECT_TRUE(fs::is_fifo(path("Fifo.ini")));
}

TEST_F(PrivateProfileTest, OversizedFileNeitherReadNorReplaced)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[Pelarin]\nLeft=1\n");
    // Sparse, so it costs no disk space.
    fs::resize_file(file, platform::MaxFileSize + 1);
    EXPECT_EQ(getPrivateProfileString("Pelarin", "Left", "dflt", file), "dflt");
    EXPECT_FALSE(writePrivateProfileString("Pelarin", "Left", "2", file));
    EXPECT_EQ(fs::file_size(file), platform::MaxFileSize + 1);
}

TEST_F(PrivateProfileTest, UnreadableFileNotReplaced)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[Pelarin]\nLeft=1\n");
    fs::permissions(file, fs::perms(0200));
    // Root reads any file; as root the reading and writing happen in a child that has become
    // an ordinary user owning the folder and the file.
    const auto check = [&] {
        return getPrivateProfileString("Pelarin", "Left", "dflt", file) == "dflt"
            && !writePrivateProfileString("Pelarin", "Left", "2", file);
    };
    if (runningAsRoot()) {
        constexpr uid_t Nobody = 65534;
        const std::string folder = fs::path(file).parent_path().string();
        ASSERT_EQ(::chown(folder.c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool dropped = ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
            ::_exit(dropped ? (check() ? 0 : 1) : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was read or replaced; 2: no user change";
        ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
    } else {
        EXPECT_TRUE(check());
    }
    fs::permissions(file, fs::perms(0600));
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=1\n");
}

// A writer killed at any moment leaves the old file or the new one, never a mix. The file is
// large, so that a writer rewriting it in place would often be caught half way.
TEST_F(PrivateProfileTest, KilledWriterLeavesOldOrNewFile)
{
    const std::string file = path("Pelarin.ini");
    const std::string padding = "; " + std::string(4 << 20, 'x') + "\n[Pelarin]\n";
    const std::string one = padding + "Left=1\n";
    const std::string two = padding + "Left=2\n";
    writeBytes(file, one);

    for (int round = 0; round < 10; ++round) {
        const std::string before = readBytes(file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                writePrivateProfileString("Pelarin", "Left", i % 2 == 0 ? "2" : "1", file);
        }
        // Let it replace the file at least once, then kill it wherever it is.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (readBytes(file) == before && std::chrono::steady_clock::now() < deadline) {
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string after = readBytes(file);
        ASSERT_TRUE(after == one || after == two) << "round " << round << ": " << after.size()
                                                  << " bytes";
    }
}

} // namespace
