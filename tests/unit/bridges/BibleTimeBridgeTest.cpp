// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/bridges/BibleTimeBridge.h"

#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ReaderLog : bridges::Fallback {
    std::vector<std::pair<QString, QString>> shown; // reading, note
    void showReading(const QString &reading, const QString &note) override
    {
        shown.emplace_back(reading, note);
    }
    bool isOpen() const override { return !shown.empty(); }
};

bridges::Reading reading(const char *text)
{
    return {QString::fromLatin1(text), *reading::chapterSpans(text)};
}

class BibleTimeBridge : public testing::Test {
protected:
    bridges::BibleTimeBridge make(const QString &program = QStringLiteral("/usr/bin/bibletime"))
    {
        return bridges::BibleTimeBridge(
            program, reader,
            [this](const QString &path, const QStringList &arguments) {
                starts.push_back(path + QLatin1Char(' ') + arguments.join(QLatin1Char('|')));
                running = startWorks;
                return startWorks;
            },
            {[this] { return running; }, [this] { return defaultBible; }});
    }

    ReaderLog reader;
    QStringList starts;
    bool running = false;
    bool startWorks = true;
    std::optional<QString> defaultBible = QStringLiteral("engKJV2006eb");
};

TEST_F(BibleTimeBridge, StartsWithTheFirstChapterWhenThereIsADefaultBible)
{
    auto bridge = make();
    bridge.open(reading("Obadiah, Jonah"));
    EXPECT_EQ(starts,
              QStringList{QStringLiteral("/usr/bin/bibletime --open-default-bible|Obad 1")});
    EXPECT_TRUE(reader.shown.empty());
}

TEST_F(BibleTimeBridge, StartsPlainlyWithoutADefaultBible)
{
    // --open-default-bible without a default Bible crashes BibleTime.
    defaultBible.reset();
    auto bridge = make();
    bridge.open(reading("Psalms 119"));
    EXPECT_EQ(starts, QStringList{QStringLiteral("/usr/bin/bibletime ")});
}

TEST_F(BibleTimeBridge, QuickRepeatOfTheStartedReadingStartsNothingMore)
{
    auto bridge = make();
    bridge.open(reading("Psalms 119"));
    bridge.open(reading("Psalms 119"));
    EXPECT_EQ(starts.size(), 1);
    EXPECT_TRUE(reader.shown.empty());
    // Another reading finds BibleTime running, which takes none: the reader shows it.
    bridge.open(reading("Genesis 1-4"));
    EXPECT_EQ(starts.size(), 1);
    ASSERT_EQ(reader.shown.size(), 1u);
    EXPECT_EQ(reader.shown[0].first, QStringLiteral("Genesis 1-4"));
}

struct FallbackCase {
    const char *name;
    bool installed;
    bool running;
    bool startWorks;
    const char *note;
};

class BibleTimeFallback :
    public BibleTimeBridge,
    public testing::WithParamInterface<FallbackCase> {};

TEST_P(BibleTimeFallback, OpensTheReaderWithTheReason)
{
    running = GetParam().running;
    startWorks = GetParam().startWorks;
    auto bridge = make(GetParam().installed ? QStringLiteral("/usr/bin/bibletime") : QString());
    bridge.open(reading("Genesis 1-4"));
    ASSERT_EQ(reader.shown.size(), 1u);
    EXPECT_EQ(reader.shown[0].first, QStringLiteral("Genesis 1-4"));
    EXPECT_EQ(reader.shown[0].second, QString::fromLatin1(GetParam().note));
    // Tried only when it is installed and not running.
    EXPECT_EQ(starts.size(), GetParam().installed && !GetParam().running);
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, BibleTimeFallback,
    testing::Values(FallbackCase{"NotInstalled", false, false, true,
                                 "BibleTime is not installed: install the package bibletime"},
                    FallbackCase{"Running", true, true, true,
                                 "BibleTime is running and takes no reading from other programs"},
                    FallbackCase{"StartFails", true, false, false,
                                 "BibleTime could not be started"}),
    tests::RowName());

struct SettingsCase {
    const char *name;
    const char *text; // nullptr: no file
    std::optional<QString> bible;
};

class DefaultBible : public testing::TestWithParam<SettingsCase> {};

TEST_P(DefaultBible, IsReadFromTheSettingsFile)
{
    const tests::TempFolder folder;
    if (GetParam().text)
        folder.write("bibletimerc", GetParam().text);
    EXPECT_EQ(bridges::defaultBibleIn(folder.qFilePath("bibletimerc")), GetParam().bible);
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, DefaultBible,
    testing::Values(
        // As BibleTime 3.0.3 writes it once a Bible is chosen in its settings dialog.
        SettingsCase{"Chosen",
                     "[General]\nbtconfig_api_version=1\n\n[settings]\n"
                     "defaults\\standardBible=engKJV2006eb\ndefaults\\standardCommentary=\n",
                     QStringLiteral("engKJV2006eb")},
        SettingsCase{"Empty", "[settings]\ndefaults\\standardBible=\n", std::nullopt},
        // A first run writes no default at all.
        SettingsCase{"NotWritten", "[General]\nbtconfig_api_version=1\n", std::nullopt},
        SettingsCase{"OtherSection", "[GUI]\ndefaults\\standardBible=KJV\n", std::nullopt},
        SettingsCase{"NoFile", nullptr, std::nullopt}),
    tests::RowName());

struct DesktopCase {
    const char *name;
    QByteArray environment;
    QByteArray display;
    QByteArray wayland;
    bool same;
};

class OnDesktop : public testing::TestWithParam<DesktopCase> {};

TEST_P(OnDesktop, ComparesTheDisplays)
{
    EXPECT_EQ(bridges::onDesktop(GetParam().environment, GetParam().display, GetParam().wayland),
              GetParam().same);
}

using namespace Qt::Literals::StringLiterals;

INSTANTIATE_TEST_SUITE_P(
    Bridges, OnDesktop,
    testing::Values(DesktopCase{"SameDisplay", "HOME=/h\0DISPLAY=:1\0"_ba, ":1", "", true},
                    DesktopCase{"OtherDisplay", "DISPLAY=:12\0"_ba, ":1", "", false},
                    // A name that merely ends in DISPLAY is another variable.
                    DesktopCase{"OtherVariable", "XDISPLAY=:1\0"_ba, ":1", "", false},
                    DesktopCase{"SameWayland", "WAYLAND_DISPLAY=wayland-0\0"_ba, "", "wayland-0",
                                true},
                    DesktopCase{"NoDisplayAnywhere", "HOME=/h\0"_ba, "", "", true},
                    DesktopCase{"TheirsOnly", "DISPLAY=:1\0"_ba, "", "", false}),
    tests::RowName());

} // namespace
