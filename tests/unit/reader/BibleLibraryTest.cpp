// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/reader/BibleLibrary.h"

#include "schedule/Readings.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyModule.h"

#include <QRegularExpression>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <gtest/gtest.h>

#include <cstdlib>

using reader::BibleLibrary;
using reader::PassageVerse;

namespace {

// Each test sees the machine's modules (Debian's KJV) and those of a home of its own.
class Bible : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("HOME", m_home.path().c_str(), 1);
        ::unsetenv("SWORD_PATH");
    }

    std::vector<PassageVerse> read(BibleLibrary &bible, const char *reading, const QString &module,
                                   reader::RenderOptions options = {})
    {
        const auto spans = reading::chapterSpans(reading);
        if (!spans)
            return {};
        return bible.passage(module, *spans, options).value_or(std::vector<PassageVerse>{});
    }

    static QString plain(const QString &html)
    {
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        return QString(html).remove(tag).simplified();
    }

    static QString kjv(const BibleLibrary &bible)
    {
        const reader::Translation *chosen = bible.choose({});
        return chosen ? chosen->module : QString();
    }

    tests::TempFolder m_home;
};

// The words of a verse as the library's own plain rendering has them, with Strong's numbers,
// footnotes and headings off as the reader has them. That rendering leaves some markers of the
// module in (`\nd`, `\nd*`, `<H0398>`): they are no words and go from this reference only.
class PlainText {
public:
    PlainText()
        : m_manager(new sword::MarkupFilterMgr(sword::FMT_PLAIN))
    {
        for (const char *option :
             {"Footnotes", "Cross-references", "Strong's Numbers", "Morphological Tags", "Lemmas",
              "Textual Variants", "Words of Christ in Red"})
            m_manager.setGlobalOption(option, "Off");
        // As in the reader: the titles before a verse go from its text, its closing words stay.
        m_manager.setGlobalOption("Headings", "On");
    }

    QString words(const QString &module, const std::string &osisBook, int chapter, int verse)
    {
        sword::SWModule *text = m_manager.getModule(module.toUtf8().constData());
        if (!text)
            return {};
        sword::VerseKey key;
        key.setText(
            (osisBook + ' ' + std::to_string(chapter) + ':' + std::to_string(verse)).c_str());
        text->setKey(key);
        // Headings before a verse are left out of its text only into its attributes.
        text->setProcessEntryAttributes(true);
        static const QRegularExpression markers(QStringLiteral(R"(\\\+?nd\*?|<[GH]\d+>)"));
        return QString::fromUtf8(text->renderText().c_str()).remove(markers).simplified();
    }

private:
    sword::SWMgr m_manager;
};

// The words of a verse as the reader shows them: its markup and spacing go, its characters stay.
QString shownWords(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = QString(html).remove(tag);
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

int kjvVerses(const reading::ChapterSpan &span, int chapter)
{
    const sword::VersificationMgr::System *kjv =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem("KJV");
    return kjv->getBook(kjv->getBookNumberByOSISName(span.osisId.c_str()) - 1)
        ->getVerseMax(chapter);
}

TEST_F(Bible, EveryReadingOfTheYearIsTheWholePassageInTheKingJamesVersion)
{
    BibleLibrary bible;
    ASSERT_EQ(bible.choose({})->abbreviation, QStringLiteral("KJV"));
    schedule::ReadingTable table;
    schedule::fillReadings(table);
    for (std::size_t row = 0; row < schedule::LeapDayRow; ++row) {
        const std::string reading = table[row].str();
        SCOPED_TRACE(reading);
        const auto spans = reading::chapterSpans(reading);
        ASSERT_TRUE(spans);
        std::size_t count = 0;
        for (const reading::ChapterSpan &span : *spans) {
            for (int chapter = span.firstChapter; chapter <= span.lastChapter; ++chapter)
                count += static_cast<std::size_t>(kjvVerses(span, chapter));
        }
        const std::vector<PassageVerse> verses = read(bible, reading.c_str(), kjv(bible));
        ASSERT_EQ(verses.size(), count);
        const PassageVerse &first = verses.front();
        const PassageVerse &last = verses.back();
        EXPECT_EQ(first.book.toStdString(), spans->front().book);
        EXPECT_EQ(first.chapter, spans->front().firstChapter);
        EXPECT_EQ(first.verse, 1);
        EXPECT_EQ(last.book.toStdString(), spans->back().book);
        EXPECT_EQ(last.chapter, spans->back().lastChapter);
        EXPECT_EQ(last.verse, kjvVerses(spans->back(), spans->back().lastChapter));
    }
}

TEST_F(Bible, EveryVerseOfTheYearHasAllTheWordsOfThePlainTextInTheKingJamesVersion)
{
    BibleLibrary bible;
    const QString module = kjv(bible);
    PlainText reference;
    schedule::ReadingTable table;
    schedule::fillReadings(table);
    int differing = 0;
    qsizetype wordsLost = 0;
    for (std::size_t row = 0; row < schedule::LeapDayRow; ++row) {
        const std::string reading = table[row].str();
        const auto spans = reading::chapterSpans(reading);
        ASSERT_TRUE(spans) << reading;
        for (const PassageVerse &verse : read(bible, reading.c_str(), module)) {
            std::string osisBook;
            for (const reading::ChapterSpan &span : *spans) {
                if (span.book == verse.book.toStdString())
                    osisBook = span.osisId;
            }
            const QString expected = reference.words(module, osisBook, verse.chapter, verse.verse);
            const QString shown = shownWords(verse.html);
            if (shown == expected)
                continue;
            ++differing;
            wordsLost += expected.count(QLatin1Char(' ')) - shown.count(QLatin1Char(' '));
            ADD_FAILURE() << osisBook << ' ' << verse.chapter << ':' << verse.verse
                          << "\n shown: " << shown.toStdString()
                          << "\n plain: " << expected.toStdString();
        }
    }
    EXPECT_EQ(differing, 0) << wordsLost << " words fewer than the plain text";
}

struct AnchorCase {
    const char *name;
    const char *reading;
    std::size_t verses;
    const char *firstText;
    const char *lastText;
};

class Anchor : public Bible, public testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchor, ReadsTheKnownFirstAndLastVerse)
{
    BibleLibrary bible;
    const std::vector<PassageVerse> verses = read(bible, GetParam().reading, kjv(bible));
    ASSERT_EQ(verses.size(), GetParam().verses);
    EXPECT_EQ(plain(verses.front().html), QString::fromUtf8(GetParam().firstText));
    EXPECT_TRUE(plain(verses.back().html).endsWith(QString::fromUtf8(GetParam().lastText)))
        << plain(verses.back().html).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Bible, Anchor,
    testing::Values(
        AnchorCase{"Range", "Genesis 1-4", 31 + 25 + 24 + 26,
                   "In the beginning God created the heaven and the earth.",
                   "then began men to call upon the name of the LORD."},
        AnchorCase{"LongestChapter", "Psalms 119", 176,
                   "Blessed are the undefiled in the way, who walk in the law of the LORD.",
                   "seek thy servant; for I do not forget thy commandments."},
        AnchorCase{
            "WholeBooks", "Obadiah, Jonah", 21 + 17 + 10 + 10 + 11,
            "The vision of Obadiah. Thus saith the Lord GOD concerning Edom; We have heard a "
            "rumour from the LORD, and an ambassador is sent among the heathen, Arise ye, and "
            "let us rise up against her in battle.",
            "and also much cattle?"},
        AnchorCase{
            "OneChapterBooks", "2 John, 3 John, Jude", 13 + 14 + 25,
            "The elder unto the elect lady and her children, whom I love in the truth; and not "
            "I only, but also all they that have known the truth;",
            "both now and ever. Amen."},
        // Revelation ends the Bible: a library that ran past the end would give no verse here.
        AnchorCase{
            "LastBook", "Revelation 20-22", 15 + 27 + 21,
            "And I saw an angel come down from heaven, having the key of the bottomless pit and "
            "a great chain in his hand.",
            "The grace of our Lord Jesus Christ be with you all. Amen."}),
    tests::RowName());

TEST_F(Bible, ShowsPsalmTitlesAndWordsOfChristInRedOnlyWhenAsked)
{
    BibleLibrary bible;
    const std::vector<PassageVerse> psalm = read(bible, "Psalms 3", kjv(bible));
    ASSERT_FALSE(psalm.empty());
    ASSERT_EQ(psalm.front().headings.size(), 1);
    EXPECT_EQ(plain(psalm.front().headings.front()),
              QStringLiteral("A Psalm of David, when he fled from Absalom his son."));
    EXPECT_TRUE(psalm.at(1).headings.isEmpty());
    // A heading is its words only, not the start of the poem after it (an empty line).
    const std::vector<PassageVerse> acrostic = read(bible, "Psalms 119", kjv(bible));
    ASSERT_GE(acrostic.size(), 9u);
    EXPECT_EQ(acrostic.at(8).headings, QStringList{QStringLiteral("\u05D1 BETH.")});

    const QString red = read(bible, "Matthew 5", kjv(bible), {true}).at(2).html;
    const QString plainText = read(bible, "Matthew 5", kjv(bible), {false}).at(2).html;
    EXPECT_TRUE(red.contains(QStringLiteral("wordsOfJesus"))) << red.toStdString();
    EXPECT_FALSE(plainText.contains(QStringLiteral("wordsOfJesus"))) << plainText.toStdString();
    EXPECT_EQ(plain(red), plain(plainText));
}

TEST_F(Bible, FindsAModuleOfTheUsersOwnBesideTheInstalledOnes)
{
    ASSERT_TRUE(makeTinyModule(m_home.qPath(), QStringLiteral("Tiny"), QStringLiteral("TINY"),
                               {{"Gen 1:1", "In the start."}, {"Gen 1:3", "Light."}}));
    BibleLibrary bible;
    QStringList names;
    for (const reader::Translation &translation : bible.translations())
        names.append(translation.abbreviation);
    // In the order of module names, where capitals come first.
    EXPECT_EQ(names, (QStringList{QStringLiteral("TINY"), QStringLiteral("KJV")}));
    EXPECT_EQ(bible.choose(QStringLiteral("Tiny"))->abbreviation, QStringLiteral("TINY"));
    EXPECT_EQ(bible.choose(QStringLiteral("NotInstalled"))->abbreviation, QStringLiteral("KJV"));

    // The verses that the module has, and only those.
    const std::vector<PassageVerse> verses = read(bible, "Genesis 1", QStringLiteral("Tiny"));
    ASSERT_EQ(verses.size(), 2u);
    EXPECT_EQ(verses[0].verse, 1);
    EXPECT_EQ(verses[1].verse, 3);
    EXPECT_EQ(verses[1].html, QStringLiteral("Light."));
    EXPECT_FALSE(
        bible.passage(QStringLiteral("NotInstalled"), *reading::chapterSpans("Genesis 1"), {}));
}

struct MarkupCase {
    const char *name;
    const char *osis;
    const char *shown;
};

class Markup : public Bible, public testing::WithParamInterface<MarkupCase> {};

// Every word of a verse and nothing but its words, whatever the module's markup.
TEST_P(Markup, ShowsTheWordsOfTheVerse)
{
    // Compressed in blocks, as Debian's KJV is.
    ASSERT_TRUE(makeTinyModule(m_home.qPath(), QStringLiteral("Tiny"), QStringLiteral("TINY"),
                               {{"Exod 17:16", GetParam().osis}}, TinyDriver::ZText));
    BibleLibrary bible;
    const std::vector<PassageVerse> verses = read(bible, "Exodus 17", QStringLiteral("Tiny"));
    ASSERT_EQ(verses.size(), 1u);
    EXPECT_EQ(shownWords(verses.front().html).toStdString(), GetParam().shown)
        << verses.front().html.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Bible, Markup,
    testing::Values(
        // A USFM mark opened the name and its end tag had no start: the rest of the verse went.
        MarkupCase{"BrokenDivineName",
                   R"(Because the \nd <w lemma="strong:H3050">LORD</w></divineName> hath sworn )"
                   R"(that the <divineName><w lemma="strong:H3068">LORD</w></divineName> will )"
                   R"(have war.)",
                   "Because the LORD hath sworn that the LORD will have war."},
        // Both USFM marks stood for the tags.
        MarkupCase{"UsfmDivineName", R"(I am \nd LORD\nd* thy God.)", "I am LORD thy God."},
        // An end tag with nothing open hid the rest.
        MarkupCase{"UnopenedEnd", R"(the LORD</divineName> is here.)", "the LORD is here."},
        // Only the first number carried its prefix; the second showed as a link.
        MarkupCase{"UnprefixedStrongsNumber",
                   R"(wherein there is <w lemma="strong:H5315 H2416" morph="x">life</w>,)",
                   "wherein there is life,"},
        // Footnotes stay out, marks of a name in them too.
        MarkupCase{"Footnote",
                   R"(The <w lemma="strong:H3068">end</w><note type="x-footnote" n="a">Or, )"
                   R"(\+nd LORD\+nd* here</note> comes.)",
                   "The end comes."},
        // A name in added words, written small, showed as "Lord" beside "LORD".
        MarkupCase{"SmallDivineName",
                   R"(for <transChange type="added"><divineName>Lord</divineName></transChange> )"
                   R"(seeth not)",
                   "for LORD seeth not"},
        // The ending after an apostrophe stays small, as in the plain text.
        MarkupCase{"DivineNamePossessive",
                   R"(the <transChange type="added"><divineName>Lord’s</divineName>)"
                   R"(</transChange> passover)",
                   "the LORD\u2019s passover"},
        // Elsewhere a name stays as the module writes it.
        MarkupCase{"DivineNameOutsideAddedWords", "his name <divineName>Jah</divineName>",
                   "his name Jah"},
        // Words the translators added stay, in their own markup.
        MarkupCase{"AddedWords", R"(he <transChange type="added">was</transChange> there.)",
                   "he was there."}),
    tests::RowName());

TEST_F(Bible, AnEmptyLibraryHasNoTranslation)
{
    ASSERT_TRUE(QDir().mkpath(m_home.qFilePath("library/mods.d")));
    ::setenv("SWORD_PATH", m_home.filePath("library").c_str(), 1);
    BibleLibrary bible;
    EXPECT_TRUE(bible.translations().isEmpty());
    EXPECT_EQ(bible.choose({}), nullptr);
}

TEST(PassageHtml, HasAHeadingPerChapterAndNumberedVerses)
{
    const auto verse = [](const char *book, const char *osisId, bool onlyChapter, int chapter,
                          int number, QStringList headings, const char *html) {
        return PassageVerse{
            QString::fromUtf8(book), QString::fromUtf8(osisId), onlyChapter, chapter, number,
            std::move(headings),     QString::fromUtf8(html)};
    };
    const std::vector<PassageVerse> verses{
        verse("Genesis", "Gen", false, 1, 31, {}, "very good."),
        verse("Genesis", "Gen", false, 2, 1, {QStringLiteral("<b>T</b>")}, "Thus"),
        verse("Jude", "Jude", true, 1, 1, {}, "Jude, the servant"),
        verse("Song of Songs", "Song", false, 1, 1, {}, "The song &amp;"),
    };
    EXPECT_EQ(
        reader::passageHtml(verses),
        QStringLiteral(
            "<h2>Genesis 1</h2><p class=\"verse\"><sup>31</sup>&nbsp;very good.</p>"
            "<h2>Genesis 2</h2><h3 dir=\"ltr\"><b>T</b></h3>"
            "<p class=\"verse\"><sup>1</sup>&nbsp;Thus</p>"
            "<h2>Jude</h2><p class=\"verse\"><sup>1</sup>&nbsp;Jude, the servant</p>"
            "<h2>Song of Songs 1</h2><p class=\"verse\"><sup>1</sup>&nbsp;The song &amp;</p>"));
}

} // namespace
