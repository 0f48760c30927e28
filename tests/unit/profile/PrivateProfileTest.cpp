// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/profile/PrivateProfile.h"

#include "tests/support/FolderEvents.h"
#include "tests/support/Poll.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/profile/TinyDisk.h"
#include "tests/unit/profile/Unwritable.h"

#include <QLockFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::getPrivateProfileString;
using platform::WriteStatus;
using tests::readBytes;
using tests::writeBytes;
namespace fs = std::filesystem;

namespace {

WriteStatus write(std::string_view section, std::string_view key, std::string_view value,
                  const std::string &file)
{
    return platform::writePrivateProfileString(section, key, value, file).status;
}

bool written(std::string_view section, std::string_view key, std::string_view value,
             const std::string &file)
{
    return write(section, key, value, file) == WriteStatus::Written;
}

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets the time of last change of `path`, not following a link, to `seconds` ago.
void age(const std::string &path, int seconds)
{
    const timespec then[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), then, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Each test has a folder of its own for its settings files.
class PrivateProfileTest : public testing::Test {
protected:
    std::string path(std::string_view name) const { return m_folder.filePath(name); }

private:
    tests::TempFolder m_folder;
};

TEST_F(PrivateProfileTest, ValueAndDefaultCutTo255Bytes)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file,
               "[P]\nLong=" + std::string(300, 'a') + "\nWide=" + std::string(254, 'b')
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
    ASSERT_TRUE(written("Pelarin", "Left", "100", file));
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=100\n");
}

TEST_F(PrivateProfileTest, SymbolicLinkWrittenThrough)
{
    fs::create_directory(path("real"));
    const std::string target = path("real/Pelarin.ini");
    const std::string link = path("Pelarin.ini");
    const std::string chained = path("Chained.ini");
    writeBytes(target, "[Pelarin]\nLeft=1\n");
    fs::create_symlink("real/Pelarin.ini", link); // relative, as people make them
    fs::create_symlink(link, chained);

    ASSERT_TRUE(written("Pelarin", "Left", "2", link));
    ASSERT_TRUE(written("Pelarin", "Top", "3", chained));

    EXPECT_EQ(readBytes(target), "[Pelarin]\nLeft=2\nTop=3\n");
    EXPECT_EQ(fs::read_symlink(link), "real/Pelarin.ini");
    EXPECT_EQ(fs::read_symlink(chained), link);
    EXPECT_EQ(getPrivateProfileString("Pelarin", "Top", "", chained), "3");
}

TEST_F(PrivateProfileTest, DanglingLinkCreatesItsTarget)
{
    const std::string link = path("Pelarin.ini");
    fs::create_symlink("elsewhere/Target.ini", link);
    ASSERT_TRUE(written("Pelarin", "Left", "1", link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(path("elsewhere/Target.ini")), "[Pelarin]\nLeft=1\n");
}

// The configuration folder a link into another tree, and the file a relative link from
// there: ".." leads up from the real folder, as it does when the kernel opens the name. Taken
// from the folder as named, the write went to a stray file that nothing reads.
TEST_F(PrivateProfileTest, RelativeLinkFollowedFromTheRealFolder)
{
    fs::create_directories(path("home"));
    fs::create_directories(path("sync/config"));
    fs::create_directories(path("sync/shared"));
    fs::create_directory_symlink("../sync/config", path("home/.config"));
    fs::create_symlink("../shared/pelarin.ini", path("sync/config/pelarin.ini"));
    const std::string real = path("sync/shared/pelarin.ini");
    const std::string file = path("home/.config/pelarin.ini");
    writeBytes(real, "[Pelarin]\nLeft=1\n");

    ASSERT_TRUE(written("Pelarin", "Left", "2", file));
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=2\n");
    EXPECT_EQ(getPrivateProfileString("Pelarin", "Left", "", file), "2");
    EXPECT_TRUE(fs::is_symlink(path("sync/config/pelarin.ini")));
    EXPECT_FALSE(fs::exists(path("home/shared")));
}

// Two processes writing different keys at the same time: the second read-modify-replace
// used to start from the file as it was before the first, and one writer's keys were lost.
TEST_F(PrivateProfileTest, TwoWritersLoseNoKey)
{
    const std::string file = path("Pelarin.ini");
    constexpr int Writes = 300;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            bool ok = true;
            for (int i = 0; i < Writes; ++i)
                ok = written("Pelarin", std::string(1, char('A' + w)) + std::to_string(i),
                             std::to_string(i), file)
                    && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    int lost = 0;
    for (const char writer : {'A', 'B'})
        for (int i = 0; i < Writes; ++i)
            lost += getPrivateProfileString("Pelarin", writer + std::to_string(i), "", file)
                != std::to_string(i);
    EXPECT_EQ(lost, 0);
    EXPECT_FALSE(fs::exists(file + ".lock"));
}

// The lock of a process that died is taken over at once; one that a running process holds
// makes the write fail after a bounded wait, and the file stays as it was.
TEST_F(PrivateProfileTest, LockHeldByAnotherProcess)
{
    const std::string file = path("Pelarin.ini");
    const QString lockName = QString::fromStdString(file + ".lock");
    writeBytes(file, "[Pelarin]\nLeft=1\n");
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    // Takes the lock, says so, and when told to, dies holding it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(lockName);
        const char taken = lock.tryLock(0) ? 'y' : 'n';
        char order = 0;
        if (::write(fromChild[1], &taken, 1) == 1)
            (void)::read(toChild[0], &order, 1);
        ::_exit(0); // without unlocking
    }
    char taken = 0;
    ASSERT_EQ(::read(fromChild[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');

    tests::FolderEvents events(fs::path(file).parent_path());
    const platform::WriteResult blocked =
        platform::writePrivateProfileString("Pelarin", "Left", "2", file);
    EXPECT_EQ(blocked.status, WriteStatus::Failed);
    EXPECT_EQ(blocked.reason, "another process holds the lock " + file + ".lock");
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=1\n");
    // No temporary file while waiting: one made before the lock was left behind by a writer
    // killed as it waited. (The lock is older than a lock that names no process may get, so
    // QLockFile tries to take it over, and cannot.)
    const std::vector<std::string> seen = events.take();
    const std::regex temporary("create Pelarin\\.ini\\.pelarin-new-[0-9]{6}");
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [&](const std::string &event) {
        return std::regex_match(event, temporary);
    })) << testing::PrintToString(seen);

    ASSERT_EQ(::write(toChild[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(file + ".lock")); // left by the dead process
    ASSERT_TRUE(written("Pelarin", "Left", "3", file));
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=3\n");
    EXPECT_FALSE(fs::exists(file + ".lock"));
}

// A FIFO in the lock's place held the write for ever, in reading who held the lock.
TEST_F(PrivateProfileTest, LockThatIsNoFileRefused)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[Pelarin]\nLeft=1\n");
    ASSERT_EQ(::mkfifo((file + ".lock").c_str(), 0600), 0);
    const std::string reason = "the lock " + file + ".lock is not a regular file";
    // In a child, so that a write that blocks fails the test instead of hanging it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const platform::WriteResult result =
            platform::writePrivateProfileString("Pelarin", "Left", "2", file);
        ::_exit(result.status == WriteStatus::Failed && result.reason == reason ? 0 : 1);
    }
    int status = 0;
    const bool ended = tests::pollUntil(
        std::chrono::seconds(10), [&] { return ::waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "the write waited on the FIFO";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused with: " << reason;
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=1\n");
    EXPECT_TRUE(fs::is_fifo(file + ".lock"));
}

// A writer killed just after it made the lock leaves it empty, naming no process. It used
// to count as held for half a minute, so that a restart and close soon after failed to write.
TEST_F(PrivateProfileTest, EmptyLockOfAKilledWriterTakenOver)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[Pelarin]\nLeft=1\n");
    writeBytes(file + ".lock", "");
    ASSERT_TRUE(written("Pelarin", "Left", "2", file));
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=2\n");
    EXPECT_EQ(namesIn(fs::path(file).parent_path()), std::vector<std::string>{"Pelarin.ini"});
}

TEST_F(PrivateProfileTest, PermissionsKept)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[Pelarin]\n");
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        fs::permissions(file, mode);
        ASSERT_TRUE(written("Pelarin", "Left", "1", file));
        EXPECT_EQ(fs::status(file).permissions(), mode) << std::oct << static_cast<int>(mode);
    }
}

// Places where no settings file can be: reading gives the default, writing fails with the
// system's reason and leaves the place as it was. None of these depends on permission bits,
// so they hold for root too.
TEST_F(PrivateProfileTest, NoFileWhereOtherThingsAre)
{
    writeBytes(path("plain"), "x");
    fs::create_directory(path("Folder.ini"));
    fs::create_symlink("Loop.ini", path("Loop.ini"));
    ASSERT_EQ(::mkfifo(path("Fifo.ini").c_str(), 0600), 0);

    const std::pair<std::string, std::string> cases[] = {
        {path("plain/Pelarin.ini"), "Not a directory"},
        {path("Folder.ini"), "Is a directory"},
        {path("Loop.ini"), "Too many levels of symbolic links"},
        {path("Fifo.ini"), "not a regular file"},
    };
    for (const auto &[file, reason] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(getPrivateProfileString("Pelarin", "Left", "dflt", file), "dflt");
        testing::internal::CaptureStderr();
        const platform::WriteResult result =
            platform::writePrivateProfileString("Pelarin", "Left", "1", file);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.status, WriteStatus::Failed);
        EXPECT_EQ(result.reason, reason);
        EXPECT_EQ(told, "profile_tests: Unable to write to " + file + ": " + reason + "\n");
    }
    EXPECT_EQ(readBytes(path("plain")), "x");
    EXPECT_TRUE(fs::is_empty(path("Folder.ini")));
    EXPECT_EQ(fs::read_symlink(path("Loop.ini")), "Loop.ini");
    EXPECT_TRUE(fs::is_fifo(path("Fifo.ini")));
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator()), 4)
        << "a temporary or lock file was left behind";
}

// A file above the limit is no settings file of ours: it reads as empty, is left as it is,
// and the user hears of it once.
TEST_F(PrivateProfileTest, OversizedFileLeftAlone)
{
    const std::string file = path("Pelarin.ini");
    const std::string text = "[Pelarin]\nLeft=1\n";
    writeBytes(file,
               text + "; " + std::string(platform::MaxFileSize - text.size() - 3, 'x') + "\n");
    EXPECT_EQ(getPrivateProfileString("Pelarin", "Left", "dflt", file), "1"); // at the limit
    ASSERT_TRUE(written("Pelarin", "Left", "2", file));

    // Sparse, so it costs no disk space.
    fs::resize_file(file, platform::MaxFileSize + 1);
    const std::string before = readBytes(file);
    testing::internal::CaptureStderr();
    EXPECT_EQ(getPrivateProfileString("Pelarin", "Left", "dflt", file), "dflt");
    EXPECT_EQ(getPrivateProfileString("Pelarin", "Top", "dflt", file), "dflt");
    EXPECT_EQ(write("Pelarin", "Left", "3", file), WriteStatus::TooLarge);
    EXPECT_EQ(write("Pelarin", "Top", "3", file), WriteStatus::TooLarge);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(readBytes(file) == before);
    EXPECT_EQ(told,
              "profile_tests: " + file
                  + " is larger than 1 MiB: its settings are not used, and it is not"
                    " rewritten\n");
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
            && !written("Pelarin", "Left", "2", file);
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
// as large as a settings file may be, so that a writer rewriting it in place would often be
// caught half way.
TEST_F(PrivateProfileTest, KilledWriterLeavesOldOrNewFile)
{
    const std::string file = path("Pelarin.ini");
    const std::string padding =
        "; " + std::string(platform::MaxFileSize - 30, 'x') + "\n[Pelarin]\n";
    const std::string one = padding + "Left=1\n";
    const std::string two = padding + "Left=2\n";
    writeBytes(file, one);

    for (int round = 0; round < 10; ++round) {
        const std::string before = readBytes(file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                written("Pelarin", "Left", i % 2 == 0 ? "2" : "1", file);
        }
        // Let it replace the file at least once, then kill it wherever it is.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (readBytes(file) == before && std::chrono::steady_clock::now() < deadline) {}
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string after = readBytes(file);
        ASSERT_TRUE(after == one || after == two)
            << "round " << round << ": " << after.size() << " bytes";
    }
}

// The lock comes first and the temporary file after it, and both are gone when the write is
// done. A temporary file made before the lock stayed behind when the writer was killed while
// it waited.
TEST_F(PrivateProfileTest, TemporaryFileMadeUnderTheLock)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[Pelarin]\nLeft=1\n");
    tests::FolderEvents events(fs::path(file).parent_path());
    ASSERT_TRUE(written("Pelarin", "Left", "2", file));
    const std::vector<std::string> seen = events.take();
    ASSERT_EQ(seen.size(), 4u) << testing::PrintToString(seen);
    EXPECT_EQ(seen[0], "create Pelarin.ini.lock");
    EXPECT_TRUE(seen[1].starts_with("create Pelarin.ini.")) << seen[1];
    EXPECT_EQ(seen[2], "rename Pelarin.ini");
    EXPECT_EQ(seen[3], "delete Pelarin.ini.lock");
    EXPECT_EQ(namesIn(fs::path(file).parent_path()), std::vector<std::string>{"Pelarin.ini"});
}

// Temporary files left by writers that were killed are removed by the next write; a name
// that only looks like one, or a file that may still be in use, stays.
TEST_F(PrivateProfileTest, StaleTemporaryFilesRemovedOthersKept)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[Pelarin]\nLeft=1\n");
    writeBytes(path("elsewhere"), "x");
    enum Kind { File, Folder, Link, HardLink, Young, Foreign };
    struct Row {
        const char *name;
        Kind kind;
        bool kept;
    };
    const Row rows[] = {
        {"Pelarin.ini.pelarin-new-000000", File, false},
        {"Pelarin.ini.pelarin-new-048213", File, false},
        {"Pelarin.ini.pelarin-new-999999", File, false},
        // A user's own copies: once taken for ours by the number after the dot.
        {"Pelarin.ini.1", File, true},
        {"Pelarin.ini.2024", File, true},
        {"Pelarin.ini.123456", File, true},
        {"Pelarin.ini.pelarin-new-1000000", File, true}, // seven digits: never made
        {"Pelarin.ini.pelarin-new-48213", File, true},   // five digits: never made
        {"Pelarin.ini.pelarin-new-", File, true},
        {"Pelarin.ini.pelarin-new-12345a", File, true},
        {"Pelarin.ini.pelarin-new-123456.bak", File, true},
        {"Pelarin.ini.bak", File, true},
        {"Pelarin.ini~", File, true},
        {"Pelarin.inipelarin-new-123456", File, true},
        {"pelarin.ini.pelarin-new-123456", File, true}, // another file's, by the case of its name
        {"Other.ini.pelarin-new-123456", File, true},
        {"xPelarin.ini.pelarin-new-123456", File, true},
        {"Pelarin.ini.pelarin-new-111111", Folder, true},
        {"Pelarin.ini.pelarin-new-222222", Link, true},     // the link and what it leads to
        {"Pelarin.ini.pelarin-new-333333", HardLink, true}, // the file has another name too
        {"Pelarin.ini.pelarin-new-444444", Young, true},    // a write may be under way
        {"Pelarin.ini.pelarin-new-555555", Foreign, true},  // another user's
    };
    for (const Row &row : rows) {
        const std::string name = path(row.name);
        switch (row.kind) {
        case Folder:
            fs::create_directory(name);
            break;
        case Link:
            fs::create_symlink("elsewhere", name);
            break;
        case HardLink:
            writeBytes(name, "[Pelarin]\n");
            fs::create_hard_link(name, path("hard-link"));
            break;
        case Foreign:
            writeBytes(name, "[Pelarin]\n");
            if (!runningAsRoot())
                continue; // only root can give a file away
            ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
            break;
        default:
            writeBytes(name, "[Pelarin]\n");
        }
        if (row.kind != Young)
            age(name, 3600);
    }

    ASSERT_TRUE(written("Pelarin", "Left", "2", file));
    for (const Row &row : rows) {
        if (row.kind == Foreign && !runningAsRoot())
            continue;
        EXPECT_EQ(fs::exists(fs::symlink_status(path(row.name))), row.kept) << row.name;
    }
    EXPECT_EQ(readBytes(path("elsewhere")), "x");
    EXPECT_EQ(readBytes(path("hard-link")), "[Pelarin]\n");
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=2\n");
}

struct BatchRow {
    const char *name;
    std::optional<std::string> before; // nullopt: no file
    std::vector<std::pair<std::string, std::string>> entries;
    std::string after;
};

class BatchWriteTest : public PrivateProfileTest, public testing::WithParamInterface<BatchRow> {};

// Several entries land in one replacement of the file and leave it as the single writes in
// turn would.
TEST_P(BatchWriteTest, OneReplacementAsSingleWritesWould)
{
    const BatchRow &row = GetParam();
    const std::string file = path("Pelarin.ini");
    const std::string single = path("Single.ini");
    if (row.before) {
        writeBytes(file, *row.before);
        writeBytes(single, *row.before);
    }
    std::vector<platform::ProfileEntry> entries;
    for (const auto &[key, value] : row.entries)
        entries.push_back({key, value});

    tests::FolderEvents events(fs::path(file).parent_path());
    ASSERT_EQ(platform::writePrivateProfileStrings("Pelarin", entries, file).status,
              WriteStatus::Written);
    const std::vector<std::string> seen = events.take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "rename Pelarin.ini"), 1)
        << testing::PrintToString(seen);
    EXPECT_EQ(readBytes(file), row.after);

    for (const auto &[key, value] : row.entries)
        ASSERT_TRUE(written("Pelarin", key, value, single));
    EXPECT_EQ(readBytes(single), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BatchWriteTest,
    testing::Values(BatchRow{"NewFile",
                             std::nullopt,
                             {{"Left", "1"}, {"Top", "2"}, {"OnTop", "0"}},
                             "[Pelarin]\nLeft=1\nTop=2\nOnTop=0\n"},
                    BatchRow{
                        "InPlaceBytesAndCommentsKept",
                        "; mine\r\n[Pelarin]\r\nOnTop = 1 \r\nDirectory=d:\\bible\r\nleft=5\r\n\r\n"
                        "; keep\r\n[Other]\r\nTop=9\r\n",
                        {{"Left", "-40"}, {"Top", "1200"}, {"OnTop", "0"}},
                        "; mine\r\n[Pelarin]\r\nOnTop = 0 \r\nDirectory=d:\\bible\r\nleft=-40\r\n"
                        "Top=1200\r\n\r\n; keep\r\n[Other]\r\nTop=9\r\n"},
                    BatchRow{"BareKeyGetsItsValue",
                             "[Pelarin]\nTop\nLeft=3\n",
                             {{"Left", "1"}, {"Top", "2"}, {"OnTop", "0"}},
                             "[Pelarin]\nTop=2\nLeft=1\nOnTop=0\n"},
                    BatchRow{"SectionAddedAtTheEnd",
                             "[Other]\nx=1",
                             {{"Left", "1"}, {"Top", "2"}},
                             "[Other]\nx=1\n\n[Pelarin]\nLeft=1\nTop=2"},
                    BatchRow{"FirstOfTwoSections",
                             "[Pelarin]\nLeft=5\n[Pelarin]\nTop=6\n",
                             {{"Left", "1"}, {"Top", "2"}},
                             "[Pelarin]\nLeft=1\nTop=2\n[Pelarin]\nTop=6\n"},
                    BatchRow{"LaterValueOfAKeyWins",
                             "[Pelarin]\nLeft=5\n",
                             {{"Left", "1"}, {"LEFT", "2"}},
                             "[Pelarin]\nLeft=2\n"}),
    tests::RowName());

// One entry that cannot be stored fails the whole write, before the file is touched, and is
// told once.
TEST_F(PrivateProfileTest, BatchWithAnEntryThatCannotBeStoredWritesNothing)
{
    const std::string file = path("Pelarin.ini");
    writeBytes(file, "[Pelarin]\nLeft=5\n");
    const platform::ProfileEntry entries[] = {{"Left", "1"}, {"To=p", "2"}, {"OnTop", "0"}};
    testing::internal::CaptureStderr();
    const platform::WriteResult result =
        platform::writePrivateProfileStrings("Pelarin", entries, file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "profile_tests: Unable to write to " + file
                  + ": the entry cannot be stored in a settings file\n");
    EXPECT_EQ(result.status, WriteStatus::Failed);
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=5\n");
    EXPECT_EQ(namesIn(fs::path(file).parent_path()), std::vector<std::string>{"Pelarin.ini"});
}

struct FullDiskRow {
    const char *name;
    std::size_t roomLeft; // bytes free once the disk is full
};

class FullDiskTest : public PrivateProfileTest, public testing::WithParamInterface<FullDiskRow> {};

// A full disk is told as the system tells it, the file stays as it was and nothing is left
// beside it.
TEST_P(FullDiskTest, SaysNoSpaceAndLeavesNothing)
{
    const std::string disk = path("disk");
    fs::create_directory(disk);
    const std::string file = disk + "/Pelarin.ini";
    const std::optional<std::string> said =
        tests::onTinyDisk(disk, 64 << 10, [&, room = GetParam().roomLeft] {
            writeBytes(file, "[Pelarin]\nLeft=1\n");
            if (!tests::fillDisk(disk, room))
                return std::string("the disk did not fill");
            testing::internal::CaptureStderr();
            const platform::WriteResult result =
                platform::writePrivateProfileString("Pelarin", "Left", "2", file);
            std::string report = testing::internal::GetCapturedStderr();
            report += readBytes(file);
            for (const std::string &name : namesIn(disk))
                report += name + "\n";
            return report;
        });
    if (!said)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(*said,
              "profile_tests: Unable to write to " + file
                  + ": No space left on device\n"
                    "[Pelarin]\nLeft=1\n"
                    "Pelarin.ini\nfiller\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FullDiskTest,
    testing::Values(
        // The lock could not be written, and the reason was "cannot create the lock".
        FullDiskRow{"NoRoomAtAll", 0},
        // A page for the lock, none for the new file.
        FullDiskRow{"RoomForTheLockOnly", 4096}),
    tests::RowName());

} // namespace
