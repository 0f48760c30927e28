// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/exec/ProgramPath.h"

#include "platform/exec/ProgramLauncher.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Checks how a program path in Windows style is resolved to a file on the native disk. The fixture
// builds a small tree with two drives, a working directory and a native folder, and its
// DriveLayout tells resolveProgram where the drives and the working directory lie. A row expects
// either a file with error 0 or an empty path with one of the WinExec error codes.
struct ResolveCase {
    const char *name;
    std::string program;  // "{root}" stands for the test's folder
    std::string expected; // relative to the test's folder; "" when an error is expected
    unsigned error;
};

class ResolveProgram : public testing::TestWithParam<ResolveCase> {
protected:
    void SetUp() override
    {
        m_folder.writeProgram("drives/c/qvwin/qvwin", "#!/bin/sh\n");
        // Written as plain data, not as a program, so that the name is found but access to it is
        // denied.
        m_folder.write("drives/c/qvwin/data.exe", "data");
        m_folder.writeProgram("drives/c/QvWin2/Prog.EXE", "#!/bin/sh\n");
        // Both names exist here, so the rows can tell which one is preferred; the folder "only"
        // has just the name without extension.
        m_folder.writeProgram("drives/c/both/tool.exe", "#!/bin/sh\n");
        m_folder.writeProgram("drives/c/both/tool", "#!/bin/sh\n");
        m_folder.writeProgram("drives/c/only/tool", "#!/bin/sh\n");
        // The two names differ only in case, so this tree needs a file system that tells them
        // apart.
        m_folder.writeProgram("drives/c/amb/abc", "#!/bin/sh\n");
        m_folder.writeProgram("drives/c/amb/ABC", "#!/bin/sh\n");
        // A folder with a program's name, which must not be taken for the program.
        m_folder.folder("drives/c/dir/qvwin");
        m_folder.writeProgram("drives/d/x", "#!/bin/sh\n");
        m_folder.writeProgram("work/rel/prog", "#!/bin/sh\n");
        m_folder.writeProgram("native dir/prog", "#!/bin/sh\n");
        // The folder that holds the drives, the current drive and the working directory. A path
        // such as \qvwin\qvwin.exe starts at the root of drive c, and rel\prog.exe starts in work.
        m_layout = {m_folder.path() / "drives", 'c', m_folder.path() / "work"};
    }

    tests::TempFolder m_folder;
    platform::DriveLayout m_layout;
};

TEST_P(ResolveProgram, FindsTheProgramOrTellsWhyNot)
{
    const ResolveCase &c = GetParam();
    std::string program = c.program;
    // The test's folder is known only at run time, so a row with a native path carries this mark
    // of 6 characters, and the real path replaces it here.
    if (const std::size_t at = program.find("{root}"); at != std::string::npos)
        program.replace(at, 6, m_folder.path().string());

    const platform::ResolvedProgram found = platform::resolveProgram(program, m_layout);

    EXPECT_EQ(found.error, c.error);
    // The empty case is kept apart because joining the folder with an empty name would give the
    // folder itself, not an empty path.
    EXPECT_EQ(found.path,
              c.expected.empty() ? std::filesystem::path() : m_folder.path() / c.expected);
}

using platform::WinExecAccessDenied;
using platform::WinExecFileNotFound;
using platform::WinExecPathNotFound;

// A missing .exe falls back to the name without it, and a name without extension tries .exe first;
// .com gets no such fallback. Abc matches both ABC and abc, and ABC wins because A sorts before a
// in byte order. Parent steps stop at the drive's root, so they cannot leave the drive. A missing
// last part is WinExecFileNotFound, while a missing drive or folder, or a file used as a folder,
// is WinExecPathNotFound.
INSTANTIATE_TEST_SUITE_P(
    ProgramPath, ResolveProgram,
    testing::Values(
        ResolveCase{"ExeFindsTheProgramWithout", R"(c:\qvwin\qvwin.exe)", "drives/c/qvwin/qvwin",
                    0},
        ResolveCase{"NoExtensionInOtherCase", R"(c:\qvwin\QVWIN)", "drives/c/qvwin/qvwin", 0},
        ResolveCase{"EveryComponentIgnoresCase", R"(C:\QVWIN\QvWin.Exe)", "drives/c/qvwin/qvwin",
                    0},
        ResolveCase{"ExtensionOnDiskIgnoresCase", R"(c:\qvwin2\prog.exe)",
                    "drives/c/QvWin2/Prog.EXE", 0},
        ResolveCase{"NoExtensionPrefersExe", R"(c:\both\tool)", "drives/c/both/tool.exe", 0},
        ResolveCase{"ExePrefersItself", R"(c:\both\tool.exe)", "drives/c/both/tool.exe", 0},
        ResolveCase{"NoExtensionFallsBackToTheName", R"(c:\only\TOOL)", "drives/c/only/tool", 0},
        ResolveCase{"SeveralCaseMatchesTakeTheFirstInByteOrder", R"(c:\amb\Abc)",
                    "drives/c/amb/ABC", 0},
        ResolveCase{"DoubledSeparator", R"(c:\qvwin\\qvwin.exe)", "drives/c/qvwin/qvwin", 0},
        ResolveCase{"ForwardSlashes", "c:/qvwin/qvwin.exe", "drives/c/qvwin/qvwin", 0},
        ResolveCase{"UpperCaseDrive", R"(D:\X)", "drives/d/x", 0},
        ResolveCase{"RootOfTheCurrentDrive", R"(\qvwin\qvwin.exe)", "drives/c/qvwin/qvwin", 0},
        ResolveCase{"DriveWithoutSeparator", R"(c:qvwin\qvwin.exe)", "drives/c/qvwin/qvwin", 0},
        ResolveCase{"RelativeToTheWorkingDirectory", R"(rel\prog.exe)", "work/rel/prog", 0},
        ResolveCase{"NativePath", R"({root}/native dir\prog.exe)", "native dir/prog", 0},
        ResolveCase{"ParentStopsAtTheDriveRoot", R"(c:\qvwin\..\..\..\qvwin\qvwin.exe)",
                    "drives/c/qvwin/qvwin", 0},
        ResolveCase{"NotExecutable", R"(c:\qvwin\data.exe)", "", WinExecAccessDenied},
        ResolveCase{"MissingProgram", R"(c:\qvwin\missing.exe)", "", WinExecFileNotFound},
        ResolveCase{"FolderIsNoProgram", R"(c:\dir\qvwin.exe)", "", WinExecFileNotFound},
        ResolveCase{"OtherExtensionIsTakenAsItStands", R"(c:\qvwin\qvwin.com)", "",
                    WinExecFileNotFound},
        ResolveCase{"NameEndsInASeparator", R"(c:\qvwin\)", "", WinExecFileNotFound},
        ResolveCase{"EmptyName", "", "", WinExecFileNotFound},
        ResolveCase{"MissingFolder", R"(c:\nofolder\qvwin.exe)", "", WinExecPathNotFound},
        ResolveCase{"FileUsedAsFolder", R"(c:\qvwin\qvwin\x.exe)", "", WinExecPathNotFound},
        ResolveCase{"MissingDrive", R"(e:\qvwin.exe)", "", WinExecPathNotFound},
        ResolveCase{"NetworkShare", R"(\\server\share\x.exe)", "", WinExecPathNotFound}),
    tests::RowName());

} // namespace
