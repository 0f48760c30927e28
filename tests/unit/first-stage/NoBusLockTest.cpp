// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Where the lock without a bus is taken when the usual places cannot hold it: every start must
// still meet the others at one place, and a place in a shared folder must be one of ours.

#include "bible-programs/first-stage/SoloStart.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using firststage::LockResult;

constexpr std::array<const char *, 4> Variables = {"XDG_RUNTIME_DIR", "XDG_STATE_HOME", "HOME",
                                                   "TMPDIR"};

// The environment of one start: each variable's value in the test's folder ("" leaves it unset).
struct Place {
    const char *name;
    const char *runtime;
    const char *state;
    const char *home;
    const char *whereTheLockIs; // relative to the test's folder
};

class NoBusLock : public testing::Test {
protected:
    NoBusLock()
    {
        for (std::size_t i = 0; i < Variables.size(); ++i)
            if (const char *value = std::getenv(Variables[i]))
                m_saved[i] = value;
        m_folder.write("not-a-folder", "");
        m_folder.folder("tmp");
        setVariable("TMPDIR", "tmp");
    }
    ~NoBusLock() override
    {
        for (std::size_t i = 0; i < Variables.size(); ++i) {
            if (m_saved[i])
                ::setenv(Variables[i], m_saved[i]->c_str(), 1);
            else
                ::unsetenv(Variables[i]);
        }
    }

    void setVariable(const char *name, const char *relative)
    {
        if (*relative)
            ::setenv(name, m_folder.filePath(relative).c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::string ownFolder() const
    {
        return m_folder.filePath("tmp/pelarin-" + std::to_string(::getuid()));
    }

    tests::TempFolder m_folder;
    std::array<std::optional<std::string>, Variables.size()> m_saved;
};

class NoBusLockPlaces : public NoBusLock, public testing::WithParamInterface<Place> {};

TEST_P(NoBusLockPlaces, TwoStartsMeetAtOnePlace)
{
    const Place &place = GetParam();
    setVariable("XDG_RUNTIME_DIR", place.runtime);
    setVariable("XDG_STATE_HOME", place.state);
    setVariable("HOME", place.home);

    int first = -1;
    int second = -1;
    ASSERT_EQ(firststage::takeNoBusLock("qvwin", first), LockResult::Taken);
    EXPECT_EQ(firststage::takeNoBusLock("qvwin", second), LockResult::HeldByAnother);
    EXPECT_EQ(second, -1);
    EXPECT_TRUE(fs::exists(m_folder.filePath(place.whereTheLockIs)));
    ::close(first);
    EXPECT_EQ(firststage::takeNoBusLock("qvwin", second), LockResult::Taken);
    ::close(second);
}

const std::string OwnLock =
    "tmp/pelarin-" + std::to_string(::getuid()) + "/pelarin-qvwin-nobus.lock";

INSTANTIATE_TEST_SUITE_P(
    Places, NoBusLockPlaces,
    testing::Values(Place{"RuntimeFolder", "run", "", "", "run/pelarin-qvwin-nobus.lock"},
                    // Fixed: a runtime folder that holds no file left no lock at all, and
                    // every start showed a window of its own.
                    Place{"RuntimeUnusableStateFolder", "not-a-folder", "", "home",
                          "home/.local/state/pelarin/qvwin/nobus.lock"},
                    Place{"RuntimeUnusableNoHome", "not-a-folder", "", "", OwnLock.c_str()},
                    // Fixed: with none of the three variables there was no lock.
                    Place{"NoVariables", "", "", "", OwnLock.c_str()},
                    Place{"StateUnusable", "", "not-a-folder", "", OwnLock.c_str()}),
    tests::RowName());

TEST_F(NoBusLock, OwnFolderInTheSharedPlaceIsMadePrivate)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("HOME");
    int fd = -1;
    ASSERT_EQ(firststage::takeNoBusLock("qvwin", fd), LockResult::Taken);
    ::close(fd);
    struct stat status {};
    ASSERT_EQ(::lstat(ownFolder().c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::getuid());
}

// A folder of that name that someone else could have made or can change is never used.
struct Foreign {
    const char *name;
    void (*make)(const std::string &folder, const std::string &elsewhere);
};

class NoBusLockForeignFolder : public NoBusLock, public testing::WithParamInterface<Foreign> {};

TEST_P(NoBusLockForeignFolder, IsRefused)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("HOME");
    const std::string elsewhere = m_folder.folder("elsewhere").string();
    ::chmod(elsewhere.c_str(), 0700);
    GetParam().make(ownFolder(), elsewhere);
    if (HasFatalFailure() || IsSkipped())
        return;

    int fd = -1;
    EXPECT_EQ(firststage::takeNoBusLock("qvwin", fd), LockResult::Unavailable);
    EXPECT_EQ(fd, -1);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_FALSE(fs::exists(ownFolder() + "/pelarin-qvwin-nobus.lock"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NoBusLockForeignFolder,
    testing::Values(Foreign{"SymbolicLink",
                            [](const std::string &folder, const std::string &elsewhere) {
                                ASSERT_EQ(::symlink(elsewhere.c_str(), folder.c_str()), 0);
                            }},
                    Foreign{"OpenToOthers",
                            [](const std::string &folder, const std::string &) {
                                ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
                                ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
                            }},
                    Foreign{"AnotherOwner",
                            [](const std::string &folder, const std::string &) {
                                ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
                                // Only root can give a folder away.
                                if (::chown(folder.c_str(), ::getuid() + 1, static_cast<gid_t>(-1))
                                    != 0)
                                    GTEST_SKIP() << "a folder of another owner cannot be made here";
                            }}),
    tests::RowName());

} // namespace
