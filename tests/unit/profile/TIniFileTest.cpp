// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/profile/TIniFile.h"

#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/profile/Unwritable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;
using platform::EIniFileException;
using platform::TIniFile;
using tests::readBytes;
using tests::writeBytes;
namespace fs = std::filesystem;

namespace {

// Each test has a folder of its own for its settings files.
class TIniFileTest : public testing::Test {
protected:
    // The name is joined to the test's own folder; path("") gives that folder itself with a
    // trailing slash, which WriteFailureTest needs when it appends row.file directly.
    std::string path(std::string_view name) const { return m_folder.filePath(name); }
    std::string iniPath() const { return path("Pelarin.ini"); }

private:
    tests::TempFolder m_folder;
};

// One settings file and one lookup in it, with the text that the lookup must return.
struct StringRow {
    const char *name;
    std::optional<std::string> file; // nullopt: there is no file
    std::string section;
    std::string key;
    std::string expected; // read with the default "dflt"
};

// GoogleTest builds a new fixture object for each row, so a file written for one row is not there
// for the next. MissingFile depends on that.
class ReadStringTest : public TIniFileTest, public ::testing::WithParamInterface<StringRow> {};

TEST_P(ReadStringTest, ReadsTheFile)
{
    const StringRow &row = GetParam();
    // The file is left out only for nullopt. An empty string still creates a file of zero bytes,
    // so a missing file and an empty one are tested apart.
    if (row.file)
        writeBytes(iniPath(), *row.file);
    EXPECT_EQ(TIniFile(iniPath()).readString(row.section, row.key, "dflt"), row.expected);
}

// EmptyValue must return "", not the default: a key that is present with nothing after "=" counts
// as found. CutAt255 stores 256 bytes and gets 255 back, while Exactly255 loses nothing.
// FirstDuplicateWins offers 1, 2 and 3, through a key in other letter case and a repeated section,
// and gets 1. In NulBytes the s suffix keeps the zero bytes in the literal; without it the text
// would end at the first one. InvalidUtf8 shows that values are plain bytes, returned without
// conversion.
INSTANTIATE_TEST_SUITE_P(
    Entries, ReadStringTest,
    ::testing::Values(
        StringRow{"MissingFile", std::nullopt, "Pelarin", "Directory", "dflt"},
        StringRow{"EmptyFile", "", "Pelarin", "Directory", "dflt"},
        StringRow{"MissingSection", "[Other]\nDirectory=C:\\B\n", "Pelarin", "Directory", "dflt"},
        StringRow{"MissingKey", "[Pelarin]\nLeft=1\n", "Pelarin", "Directory", "dflt"},
        StringRow{"EmptyValue", "[Pelarin]\nDirectory=\n", "Pelarin", "Directory", ""},
        StringRow{"ValueAsItStands", "[Pelarin]\nDirectory=C:\\Program Files\\B\n", "Pelarin",
                  "Directory", "C:\\Program Files\\B"},
        StringRow{"CutAt255", "[Pelarin]\nDirectory=" + std::string(256, 'x') + "\n", "Pelarin",
                  "Directory", std::string(255, 'x')},
        StringRow{"Exactly255", "[Pelarin]\nDirectory=" + std::string(255, 'x') + "\n", "Pelarin",
                  "Directory", std::string(255, 'x')},
        StringRow{"NamesIgnoreCase", "[PELARIN]\ndirectory=D\n", "Pelarin", "Directory", "D"},
        StringRow{"BlanksAroundEquals", "[Pelarin]\n Directory \t=\t D \n", "Pelarin", "Directory",
                  "D"},
        StringRow{"FirstDuplicateWins",
                  "[Pelarin]\nDirectory=1\ndirectory=2\n[Pelarin]\nDirectory=3\n", "Pelarin",
                  "Directory", "1"},
        StringRow{"NulBytes", "\0\0\0\n[Pelarin]\nDirectory=a\0b\n\0"s, "Pelarin", "Directory",
                  "a\0b"s},
        StringRow{"InvalidUtf8", "\xC3\x28\xFF=\xA0\n[Pelarin]\nDirectory=\xFE\xFF\n", "Pelarin",
                  "Directory", "\xFE\xFF"},
        StringRow{"ByteOrderMark", "\xEF\xBB\xBF[Pelarin]\r\nDirectory=D\r\n", "Pelarin",
                  "Directory", "D"},
        StringRow{"CrOnly", "[Pelarin]\rLeft=1\rDirectory=D\r", "Pelarin", "Directory", "D"}),
    tests::RowName());

// Reading with both defaults shows who decided. Equal results mean the text did: "2" gives true
// and true. Results that follow the default mean the text was not accepted: "yes" gives false and
// true.
struct BoolRow {
    const char *name;
    std::optional<std::string> value; // the OnTop line's value; nullopt: no such line
    bool whenDefaultOff;
    bool whenDefaultOn;
};

class ReadBoolTest : public TIniFileTest, public ::testing::WithParamInterface<BoolRow> {};

TEST_P(ReadBoolTest, OnWhenNotZero)
{
    const BoolRow &row = GetParam();
    // The section header is written for every row, so Missing tests an absent key in a present
    // section, while Empty writes the line "OnTop=" with no value.
    writeBytes(iniPath(), "[Pelarin]\n" + (row.value ? "OnTop=" + *row.value + "\n" : ""s));
    const TIniFile ini(iniPath());
    EXPECT_EQ(ini.readBool("Pelarin", "OnTop", false), row.whenDefaultOff);
    EXPECT_EQ(ini.readBool("Pelarin", "OnTop", true), row.whenDefaultOn);
}

// Any integer other than zero is on, negative ones too. Both "0x" and "$" introduce hexadecimal,
// and a blank before the number is skipped.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadBoolTest,
    ::testing::Values(BoolRow{"One", "1", true, true}, BoolRow{"Zero", "0", false, false},
                      BoolRow{"Two", "2", true, true}, BoolRow{"MinusOne", "-1", true, true},
                      BoolRow{"HexZero", "0x0", false, false}, BoolRow{"HexOne", "$1", true, true},
                      BoolRow{"LeadingSpace", " 0", false, false},
                      // Not integers, so the default decides.
                      BoolRow{"Yes", "yes", false, true}, BoolRow{"True", "true", false, true},
                      BoolRow{"Empty", "", false, true},
                      BoolRow{"Missing", std::nullopt, false, true}),
    tests::RowName());

TEST_F(TIniFileTest, ReadIntegerFallsBackToDefault)
{
    // Left is hexadecimal, 12 * 16 + 8 = 200. Top starts with digits but has text after them, so
    // the whole value is refused and the default 7 comes back, not 250. Width is present but
    // empty, which is no integer either.
    writeBytes(iniPath(), "[Pelarin]\nLeft=0xC8\nTop=250px\nWidth=\nHeight=-2147483648\n");
    const TIniFile ini(iniPath());
    EXPECT_EQ(ini.readInteger("Pelarin", "Left", 7), 200);
    EXPECT_EQ(ini.readInteger("Pelarin", "Top", 7), 7);
    EXPECT_EQ(ini.readInteger("Pelarin", "Width", 7), 7);
    // The lowest 32-bit value must be accepted as it is; parsing the digits first and negating
    // afterwards would overflow, since 2147483648 does not fit.
    EXPECT_EQ(ini.readInteger("Pelarin", "Height", 7), INT32_MIN);
    EXPECT_EQ(ini.readInteger("Pelarin", "Missing", -3), -3);
    // A missing file is no error for a read: the default comes back and nothing is thrown.
    EXPECT_EQ(TIniFile(path("none.ini")).readInteger("Pelarin", "Left", 5), 5);
}

TEST_F(TIniFileTest, FirstWritesMakeFourLines)
{
    // Neither "new" nor "new/folder" exists yet, so the first write has to create both levels as
    // well as the file.
    const std::string file = path("new/folder/Pelarin.ini");
    TIniFile ini(file);
    EXPECT_FALSE(fs::exists(path("new"))); // the constructor touches nothing
    ini.writeInteger("Pelarin", "Left", 100);
    ini.writeInteger("Pelarin", "Top", 100);
    ini.writeBool("Pelarin", "OnTop", false);
    // The header appears once, keys follow in the order they were written, a new file gets LF line
    // ends, and false is stored as 0. The object is still alive here, so the text has to be on
    // disk without help from its destructor.
    EXPECT_EQ(readBytes(file), "[Pelarin]\nLeft=100\nTop=100\nOnTop=0\n");
}

TEST_F(TIniFileTest, WritesKeepTheRestByteForByte)
{
    // Everything a rewrite could damage is in here: a byte order mark, CRLF line ends, lower-case
    // names, blanks around a value, comments, a second section with its own Left, and a last line
    // of stray bytes without a line end. The s suffix keeps the zero byte.
    const std::string hand = "\xEF\xBB\xBF; Pelarin settings, edited by hand\r\n"
                             "[pelarin]\r\n"
                             "Directory = C:\\Bible\\   \r\n"
                             "left=5\r\n"
                             "\r\n"
                             "; keep this\r\n"
                             "[Other]\r\n"
                             "Left=9\r\n"
                             "\0\xFF\xFE junk"s;
    writeBytes(iniPath(), hand);
    TIniFile ini(iniPath());
    // The existing "left" is matched without regard to case and keeps its spelling; only the value
    // changes. Left=9 under [Other] must stay.
    ini.writeInteger("Pelarin", "Left", -20);
    // A new key goes right after the section's last entry, before the blank line and the comment
    // that follow it.
    ini.writeBool("Pelarin", "OnTop", true);
    // A new section goes to the end. The unfinished junk line first gets a CRLF, then a blank line
    // sets the section apart, and "Key=v" ends the file without a line end, as the junk did
    // before.
    ini.writeString("New", "Key", "v");
    EXPECT_EQ(readBytes(iniPath()),
              "\xEF\xBB\xBF; Pelarin settings, edited by hand\r\n"
              "[pelarin]\r\n"
              "Directory = C:\\Bible\\   \r\n"
              "left=-20\r\n"
              "OnTop=1\r\n"
              "\r\n"
              "; keep this\r\n"
              "[Other]\r\n"
              "Left=9\r\n"
              "\0\xFF\xFE junk\r\n"
              "\r\n"
              "[New]\r\n"
              "Key=v"s);
    // The blanks after the value are still in the file, but a read drops them. The backslash at
    // the end of the value is an ordinary character.
    EXPECT_EQ(ini.readString("Pelarin", "Directory", ""), "C:\\Bible\\");
}

TEST_F(TIniFileTest, NamesCutTo127Bytes)
{
    const std::string section = std::string(127, 's');
    const std::string key = std::string(127, 'k');
    TIniFile ini(iniPath());
    // Both names are 131 bytes long, and only their first 127 reach the file.
    ini.writeString(section + "tail", key + "tail", "v");
    EXPECT_EQ(readBytes(iniPath()), "[" + section + "]\n" + key + "=v\n");
    // Lookups cut names in the same way, so a name that differs only after byte 127 finds the same
    // entry.
    EXPECT_EQ(ini.readString(section + "other", key + "other", "dflt"), "v");
    EXPECT_EQ(ini.readString(section, key, "dflt"), "v");

    const std::string longKey = key + "tail";
    const platform::ProfileEntry entries[] = {{longKey, "w"}};
    // writeStrings must cut before it looks for the key. Otherwise the 131-byte key would not
    // match the stored one and a second line would be added instead of "v" becoming "w".
    ini.writeStrings(section + "tail", entries);
    EXPECT_EQ(readBytes(iniPath()), "[" + section + "]\n" + key + "=w\n");
}

// What the file holds before a write that must fail; it is compared byte for byte afterwards.
constexpr auto Settings = "[Pelarin]\nLeft=1\n";

// One way to make a write fail: prepare sets the scene in the test folder, then key is written to
// file.
struct FailRow {
    const char *name;
    std::string file;                           // relative to the test folder
    bool (*prepare)(const std::string &folder); // the folder, with a trailing "/"; false:
                                                // the failure cannot be made here
    std::string key;
    bool keepsSettings; // the file held Settings before
};

class WriteFailureTest : public TIniFileTest, public ::testing::WithParamInterface<FailRow> {};

// A write that fails says which file, and leaves what was there.
TEST_P(WriteFailureTest, ThrowsAndKeepsFile)
{
    const FailRow &row = GetParam();
    const std::string folder = path("");
    if (!row.prepare(folder))
        GTEST_SKIP() << "root, and the file system has no immutable flag";
    const std::string file = folder + row.file;
    // Paths are sorted because directory iteration has no fixed order, and two listings of the
    // same folder must compare equal.
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto &entry : fs::recursive_directory_iterator(folder))
            found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    // Taken after prepare, so that its files count as already there, and before the write, so that
    // anything the write leaves behind shows up as a difference.
    const std::vector<std::string> before = names();

    // Constructed outside the try block: only the write may throw, even when the path can never be
    // written.
    TIniFile ini(file);
    try {
        ini.writeString("Pelarin", row.key, "1");
        FAIL() << "no exception";
    } catch (const EIniFileException &e) {
        EXPECT_STREQ(e.what(), ("Unable to write to " + file).c_str());
    }
    // In the rows without settings the path is not a regular file that could be read back, so the
    // comparison of names has to do.
    if (row.keepsSettings) {
        EXPECT_EQ(readBytes(file), Settings);
    }
    // No temporary file or lock stays behind.
    EXPECT_EQ(names(), before);
    // So that the temporary folder can go.
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        // The immutable flag must go first, because the kernel refuses permission changes while it
        // is set. Only folders get their permissions back: deleting a file needs write access to
        // its folder, not to the file.
        setImmutable(entry.path().string(), false);
        if (entry.is_directory())
            fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add);
    }
}

// The key "Le=ft" has to be refused because the line "Le=ft=1" would be read back as the key "Le".
// In ReadOnlyFile the folder stays writable, so replacing the file by a rename would be possible;
// the row demands that the file's own read-only state still stops the write.
INSTANTIATE_TEST_SUITE_P(Cases, WriteFailureTest,
                         ::testing::Values(FailRow{"ParentIsAFile", "plain/Pelarin.ini",
                                                   [](const std::string &d) {
                                                       writeBytes(d + "plain", "x");
                                                       return true;
                                                   },
                                                   "Left", false},
                                           FailRow{"FolderWhereFileShouldBe", "Pelarin.ini",
                                                   [](const std::string &d) {
                                                       fs::create_directory(d + "Pelarin.ini");
                                                       return true;
                                                   },
                                                   "Left", false},
                                           FailRow{"KeyThatCannotBeStored", "Pelarin.ini",
                                                   [](const std::string &d) {
                                                       writeBytes(d + "Pelarin.ini", Settings);
                                                       return true;
                                                   },
                                                   "Le=ft", true},
                                           FailRow{"ReadOnlyFolder", "ro/Pelarin.ini",
                                                   [](const std::string &d) {
                                                       fs::create_directory(d + "ro");
                                                       // Written before the folder is closed, since
                                                       // afterwards no file could be created in it.
                                                       writeBytes(d + "ro/Pelarin.ini", Settings);
                                                       // Mode 0500 still lets the owner list and enter the
                                                       // folder, which names() and the later readBytes
                                                       // need.
                                                       return makeUnwritable(d + "ro",
                                                                             fs::perms(0500));
                                                   },
                                                   "Left", true},
                                           FailRow{"ReadOnlyFile", "Pelarin.ini",
                                                   [](const std::string &d) {
                                                       writeBytes(d + "Pelarin.ini", Settings);
                                                       return makeUnwritable(d + "Pelarin.ini",
                                                                             fs::perms(0444));
                                                   },
                                                   "Left", true}),
                         tests::RowName());

// Large and broken files are read without trouble, up to the limit; beyond it a file is
// left alone, without an error.
TEST_F(TIniFileTest, LargeFiles)
{
    std::string big;
    // Each round adds about 126 bytes, so 700 KiB takes more than 5600 sections, well past the
    // Section1234 that is looked up below.
    for (int i = 0; big.size() < (700u << 10); ++i)
        big.append("[Section")
            .append(std::to_string(i))
            .append("]\nKey=")
            .append(std::to_string(i))
            .append("\n; ")
            .append(100, 'c')
            .append("\n");
    // With this line of 200 KiB the file is about 900 KiB, still under the limit. Left comes after
    // it, so finding 42 shows that an overlong line is passed over as one line.
    const std::string pelarin = "[Pelarin]\nLine=" + std::string(200 << 10, 'y') + "\n";
    writeBytes(iniPath(), big + pelarin + "Left=42\n");
    TIniFile ini(iniPath());
    EXPECT_EQ(ini.readInteger("Pelarin", "Left", 0), 42);
    EXPECT_EQ(ini.readString("Pelarin", "Line", ""), std::string(255, 'y'));
    EXPECT_EQ(ini.readInteger("Section1234", "Key", 0), 1234);

    ini.writeInteger("Pelarin", "Left", 43);
    EXPECT_EQ(ini.readInteger("Pelarin", "Left", 0), 43);
    // The 255-byte cut applies to reads only: the rewrite has to keep all 200 KiB of Line.
    // Comparing inside EXPECT_TRUE keeps a failure from printing both huge strings.
    EXPECT_TRUE(readBytes(iniPath()) == big + pelarin + "Left=43\n");

    // Another 200 KiB brings the file to about 1100 KiB, over the limit.
    const std::string tooLarge = big + pelarin + "Left=43\n; " + std::string(200 << 10, 'z');
    writeBytes(iniPath(), tooLarge);
    // The same object returned 43 before the file was replaced. Now it has to return the default,
    // so the read must notice the file's present state and not answer from what it saw earlier.
    EXPECT_EQ(ini.readInteger("Pelarin", "Left", 0), 0);
    EXPECT_NO_THROW(ini.writeInteger("Pelarin", "Left", 44));
    EXPECT_TRUE(readBytes(iniPath()) == tooLarge);
}

TEST_F(TIniFileTest, RandomBytes)
{
    // A fixed seed gives the same bytes on every run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(20260101);
    // The distribution is over int because the standard does not allow character types here.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string garbage(512 << 10, '\0');
    for (char &c : garbage)
        c = static_cast<char>(byte(random));
    writeBytes(iniPath(), garbage);
    TIniFile ini(iniPath());
    EXPECT_EQ(ini.readInteger("Pelarin", "Left", -7), -7);

    ini.writeInteger("Pelarin", "Left", 3);
    EXPECT_EQ(ini.readInteger("Pelarin", "Left", -7), 3);
    // Only the front is compared: all the garbage must still be there unchanged, with the new
    // entry somewhere after it.
    EXPECT_EQ(readBytes(iniPath()).substr(0, garbage.size()), garbage);
}

} // namespace
