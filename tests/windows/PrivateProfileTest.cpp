// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The settings file through the system's own private-profile functions, and the settings steps
// that both systems share over them.

#include "platform/profile/TIniFile.h"
#include "platform/win32/SettingsFolder.h"
#include "platform/win32/WideText.h"
#include "settings/SettingsSteps.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, with a name beyond ASCII, so that the W functions are needed.
class Folder : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        m_path = fs::temp_directory_path()
            / (L"pelarin Einstellungen \u00fc " + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(m_path);
    }
    void TearDown() override { fs::remove_all(m_path); }

    // The paths handed to the settings code are UTF-8, so the name's non-ASCII letter has to
    // survive the way there and back.
    std::string utf8(const fs::path &path) const { return platform::narrow(path.wstring()); }
    std::string path() const { return utf8(m_path / L"pelarin.ini"); }
    void write(const std::string &bytes, const wchar_t *name = L"pelarin.ini") const
    {
        // Binary mode keeps "\r\n" and UTF-16 bytes as given. The stream closes on return, so the
        // file is complete before the system functions read it.
        std::ofstream out(m_path / name, std::ios::binary);
        out << bytes;
    }
    std::string read(const wchar_t *name = L"pelarin.ini") const
    {
        std::ifstream in(m_path / name, std::ios::binary);
        // A file that cannot be opened also gives an empty string, so this cannot tell a missing
        // file from an empty one.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path m_path;
};

struct ReadCase {
    const char *name;
    std::string text; // the file's bytes; "" for no file
    std::string value;
};

// Folder already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ReadDirectory : public Folder, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadDirectory, ReadsAsWindowsReadsIt)
{
    if (!GetParam().text.empty())
        write(GetParam().text);
    // When the case has no text, nothing was written and the path names no file.
    const platform::TIniFile file(path());
    EXPECT_EQ(file.readString("Pelarin", "Directory", "c:\\qvwin"), GetParam().value);
}

// A file in UTF-16 with its byte order mark: "[Pelarin]\r\nDirectory=C:\Bibel\Ü\r\n".
std::string utf16File()
{
    const std::wstring text = L"\ufeff[Pelarin]\r\nDirectory=C:\\Bibel\\\u00dc\r\n";
    // The length is passed in bytes, two per character, because each ASCII letter brings a zero
    // byte that would otherwise end the string.
    return {reinterpret_cast<const char *>(text.data()), text.size() * sizeof(wchar_t)};
}

INSTANTIATE_TEST_SUITE_P(
    PrivateProfile, ReadDirectory,
    testing::Values(ReadCase{"NoFileGivesTheDefault", "", "c:\\qvwin"},
                    ReadCase{"MissingKeyGivesTheDefault", "[Pelarin]\r\nLeft=5\r\n", "c:\\qvwin"},
                    // The default is for a missing key only.
                    ReadCase{"EmptyValueIsEmpty", "[Pelarin]\r\nDirectory=\r\n", ""},
                    ReadCase{"QuotesAroundAreNotPartOfIt",
                             "[Pelarin]\r\nDirectory=\"C:\\My Bible\\QV Win\"\r\n",
                             "C:\\My Bible\\QV Win"},
                    ReadCase{"SectionInAnyCase", "[pelarin]\ndirectory=d:\\qv\n", "d:\\qv"},
                    ReadCase{"Utf16FileGivesUtf8", utf16File(), "C:\\Bibel\\\u00dc"}),
    tests::RowName());

// The window as the steps see it.
struct FakeWindow final : settings::SettingsTarget {
    // The starting place differs from the values the loading test expects, so a setter that was
    // not called would show.
    int m_left = 260, m_top = 395;
    bool m_onTop = false;
    int left() const override { return m_left; }
    int top() const override { return m_top; }
    void setLeft(int v) override { m_left = v; }
    void setTop(int v) override { m_top = v; }
    bool onTop() const override { return m_onTop; }
    void setOnTop(bool v) override { m_onTop = v; }
};

TEST_F(Folder, LoadingTakesTheStoredPlaceAndBox)
{
    // Left=1500 is not taken as it stands but comes out as 100, while the negative Top is kept;
    // OnTop=2 counts as true. The Directory key is left out, so the folder falls back to c:\qvwin.
    write("[Pelarin]\r\nLeft=1500\r\nTop=-50\r\nOnTop=2\r\n");
    // Takes the folder, not the file; the name pelarin.ini is added, as the next check shows.
    const auto file = settings::openSettingsFile(utf8(m_path));
    EXPECT_EQ(file->fileName(), path());
    settings::FolderText qvDir;
    FakeWindow window;
    settings::loadSettings(*file, qvDir, window);
    EXPECT_EQ(qvDir.str(), "c:\\qvwin");
    EXPECT_EQ(window.m_left, 100);
    EXPECT_EQ(window.m_top, -50);
    EXPECT_TRUE(window.m_onTop);
}

TEST_F(Folder, SavingWritesThreeKeysAndKeepsTheFolder)
{
    write("[Pelarin]\r\nDirectory=C:\\My Bible\r\n");
    const auto file = settings::openSettingsFile(utf8(m_path));
    FakeWindow window;
    window.m_left = -8;
    window.m_top = 120;
    window.m_onTop = true;
    settings::saveSettings(*file, window);
    // A second object reads the values back, so they are checked as stored in the file rather than
    // as held by the first.
    const platform::TIniFile again(path());
    EXPECT_EQ(again.readString("Pelarin", "Directory", ""), "C:\\My Bible");
    EXPECT_EQ(again.readString("Pelarin", "Left", ""), "-8");
    EXPECT_EQ(again.readString("Pelarin", "Top", ""), "120");
    EXPECT_EQ(again.readString("Pelarin", "OnTop", ""), "1");
}

TEST_F(Folder, AFileThatCannotBeWrittenThrowsWithItsName)
{
    // A folder where the file should be: the system refuses the write.
    fs::create_directories(m_path / L"pelarin.ini");
    // Outside the try block: opening must succeed here, and only the save may throw.
    const auto file = settings::openSettingsFile(utf8(m_path));
    try {
        settings::saveSettings(*file, FakeWindow());
        // Without this, a save that quietly did nothing would pass the test.
        FAIL() << "no error";
    } catch (const platform::EIniFileException &error) {
        // The message carries the full path in UTF-8, with the folder's non-ASCII letter intact.
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path());
    }
}

TEST_F(Folder, OldSettingsComeAlongOnce)
{
    fs::create_directories(m_path / L"windows");
    fs::create_directories(m_path / L"appdata");
    write("[Pelarin]\r\nLeft=300\r\n", L"windows\\pelarin.ini");
    const std::string appdata = utf8(m_path / L"appdata");
    const std::string windows = utf8(m_path / L"windows");
    EXPECT_TRUE(platform::adoptOldSettingsFile(appdata, windows, "pelarin.ini"));
    EXPECT_EQ(read(L"appdata\\pelarin.ini"), "[Pelarin]\r\nLeft=300\r\n");
    // The old file is copied, not moved: it remains with the same bytes.
    EXPECT_EQ(read(L"windows\\pelarin.ini"), "[Pelarin]\r\nLeft=300\r\n");
    // A file of its own is never replaced.
    write("[Pelarin]\r\nLeft=7\r\n", L"appdata\\pelarin.ini");
    // False means nothing was adopted. The old file still says Left=300, yet the Left=7 already in
    // place wins.
    EXPECT_FALSE(platform::adoptOldSettingsFile(appdata, windows, "pelarin.ini"));
    EXPECT_EQ(read(L"appdata\\pelarin.ini"), "[Pelarin]\r\nLeft=7\r\n");
}

} // namespace
