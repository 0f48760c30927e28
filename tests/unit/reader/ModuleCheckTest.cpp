// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/reader/ModuleCheck.h"
#include "bible-programs/reader/BibleLibrary.h"

#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

void overwrite(const fs::path &file, const std::string &bytes)
{
    // Binary mode keeps the bytes as given, and truncation leaves the file exactly as long as
    // them, even empty. The stream is a temporary, so the file is closed before the next statement
    // reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(std::size_t count)
{
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(23);
    std::string bytes(count, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// A little-endian record of 32-bit numbers.
std::string record(std::initializer_list<std::uint32_t> numbers)
{
    std::string bytes;
    for (std::uint32_t number : numbers) {
        // The lowest byte goes first whatever the machine's own byte order: 1000000, or
        // 0x000f4240, becomes 40 42 0f 00. The shift binds tighter than the mask, so the byte is
        // cut out after shifting.
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(number >> (8 * i) & 0xff);
    }
    return bytes;
}

struct DamageCase {
    const char *name;
    TinyDriver driver;
    // Runs on the module's data folder after the module has been found sound.
    std::function<void(const fs::path &folder)> damage;
    const char *damagedFile; // relative to the module's folder; "" for the folder itself
};

class Damage : public testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override
    {
        ::setenv("HOME", m_home.path().c_str(), 1);
        ::unsetenv("SWORD_PATH");
        // A failure here is fatal, and gtest then skips the test body, so no row runs against a
        // half-made module.
        ASSERT_TRUE(makeTinyModule(m_home.qPath(), QStringLiteral("Tiny"), QStringLiteral("TINY"),
                                   {{"Gen 1:1", "In the start."}, {"Gen 1:3", "Light."}},
                                   GetParam().driver));
        m_folder = fs::path(m_home.path()) / ".sword"
            / tinyModuleData(QStringLiteral("Tiny"), GetParam().driver).toStdString();
    }

    tests::TempFolder m_home;
    fs::path m_folder;
};

TEST_P(Damage, NamesTheDamagedFileBeforeTheLibraryReadsIt)
{
    const std::string driver = GetParam().driver == TinyDriver::ZText ? "zText" : "RawText";
    // Sound before the damage, so what is reported afterwards comes from the damage alone.
    ASSERT_EQ(reader::damagedModuleFile(m_folder.string(), driver), std::nullopt);
    GetParam().damage(m_folder);
    const std::string expected = (m_folder / GetParam().damagedFile).lexically_normal().string();
    // For a row without a file name, joining the empty name would leave a slash at the end, so the
    // folder is compared as it is. The word "sound" matches no path and makes a missed damage
    // readable in the failure message.
    EXPECT_EQ(reader::damagedModuleFile(m_folder.string(), driver).value_or("sound"),
              std::string(GetParam().damagedFile).empty() ? m_folder.string() : expected);

    // The library refuses it, at once, instead of reading what the index says.
    reader::BibleLibrary bible;
    // The clock starts after the library is built, so the limit covers the refused passage alone.
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(bible.passage(QStringLiteral("Tiny"), *reading::chapterSpans("Genesis 1"), {}));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    EXPECT_FALSE(bible.damagedFile(QStringLiteral("Tiny")).isEmpty());
}

// The block index is made of 12-byte entries, so 480 random bytes are 40 whole entries and the
// length gives nothing away, whereas 7 bytes are no whole number of 10-byte verse entries. The
// rows that damage a file of "nt" show that both testaments are checked: Genesis is refused
// although its own files are intact.
INSTANTIATE_TEST_SUITE_P(
    Bible, Damage,
    testing::Values(
        // Random bytes over the block index made the library allocate gigabytes and spin.
        DamageCase{"RandomBlockIndex", TinyDriver::ZText,
                   [](const fs::path &folder) { overwrite(folder / "ot.bzs", randomBytes(480)); },
                   "ot.bzs"},
        // A block that says it holds 4 GiB, within a data file of the right size.
        DamageCase{"HugeBlock", TinyDriver::ZText,
                   [](const fs::path &folder) {
                       // Offset 0 and stored size 1 fit the data file; only the unpacked size,
                       // 4294967295, is impossible.
                       overwrite(folder / "ot.bzs", record({0, 1, 0xffffffffu}));
                   },
                   "ot.bzs"},
        DamageCase{"BlockPastTheData", TinyDriver::ZText,
                   [](const fs::path &folder) {
                       overwrite(folder / "ot.bzs", record({1000000, 10, 100}));
                   },
                   "ot.bzs"},
        // These showed "No passage called".
        DamageCase{"EmptyBlockIndex", TinyDriver::ZText,
                   [](const fs::path &folder) { overwrite(folder / "ot.bzs", ""); }, "ot.bzs"},
        DamageCase{"EmptyData", TinyDriver::ZText,
                   [](const fs::path &folder) { overwrite(folder / "ot.bzz", ""); }, "ot.bzz"},
        DamageCase{"SevenByteVerseIndex", TinyDriver::ZText,
                   [](const fs::path &folder) { overwrite(folder / "nt.bzv", "1234567"); },
                   "nt.bzv"},
        DamageCase{"VersePastItsBlock", TinyDriver::ZText,
                   [](const fs::path &folder) {
                       // Block 0, start 0 and a two-byte length of 65535, far more than two short
                       // verses fill.
                       overwrite(folder / "ot.bzv", record({0, 0}) + std::string("\xff\xff", 2));
                   },
                   "ot.bzv"},
        DamageCase{"MissingFolder", TinyDriver::ZText,
                   [](const fs::path &folder) { fs::remove_all(folder); }, ""},
        DamageCase{"RawVersePastTheText", TinyDriver::RawText,
                   [](const fs::path &folder) {
                       // The offset lies past the text, while the length of 16 is ordinary. The
                       // explicit count of 2 keeps the zero byte, at which the string would
                       // otherwise end.
                       overwrite(folder / "ot.vss", record({1000000}) + std::string("\x10\0", 2));
                   },
                   "ot.vss"},
        DamageCase{"MissingRawText", TinyDriver::RawText,
                   [](const fs::path &folder) { fs::remove(folder / "nt"); }, "nt"}),
    tests::RowName());

TEST(ModuleCheck, TakesAModuleWithoutDataPathForDamaged)
{
    tests::TempFolder home;
    ::setenv("HOME", home.path().c_str(), 1);
    ::unsetenv("SWORD_PATH");
    // Opening a file for writing does not create its folders, so they have to be there first.
    ASSERT_TRUE(QDir().mkpath(home.qFilePath(".sword/mods.d")));
    QFile conf(home.qFilePath(".sword/mods.d/nopath.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[NoPath]\nModDrv=zText\nSourceType=OSIS\nVersification=KJV\n");
    // Closing writes out the buffered bytes before the library reads the configuration.
    conf.close();
    reader::BibleLibrary bible;
    ASSERT_NE(bible.choose(QStringLiteral("NoPath")), nullptr);
    // An unknown name falls back to another translation, so a non-null choice alone would not
    // prove that this module was listed.
    ASSERT_EQ(bible.choose(QStringLiteral("NoPath"))->module, QStringLiteral("NoPath"));
    // It showed "No passage called" for every reading.
    EXPECT_EQ(bible.damagedFile(QStringLiteral("NoPath")),
              QStringLiteral("its configuration, which names no DataPath"));
    EXPECT_FALSE(bible.passage(QStringLiteral("NoPath"), *reading::chapterSpans("Genesis 1"), {}));
}

TEST(ModuleCheck, FindsTheInstalledKingJamesVersionSound)
{
    ::unsetenv("SWORD_PATH");
    reader::BibleLibrary bible;
    // Stops the test when no translation is installed, as the next line dereferences the choice.
    ASSERT_NE(bible.choose({}), nullptr);
    // An empty name means no damage. This is the counterpart of the Damage rows: a check that is
    // too strict would turn down a real module here.
    EXPECT_EQ(bible.damagedFile(bible.choose({})->module), QString());
}

} // namespace
