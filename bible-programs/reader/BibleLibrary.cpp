// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "BibleLibrary.h"

#include "bible-programs/reader/WordsOfChrist.h"

#include "ModuleCheck.h"
#include "OsisRepair.h"

#include <listkey.h>
#include <localemgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace reader {

namespace {

QString fromSword(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Removes the spaces before the first word of `html` and after its last, also those inside the
// tags that open or close it.
void trimWords(QString &html)
{
    qsizetype at = 0;
    while (at < html.size()) {
        if (html.at(at) == u'<') {
            const qsizetype end = html.indexOf(u'>', at);
            if (end < 0)
                return;
            at = end + 1;
        } else if (html.at(at).isSpace()) {
            html.remove(at, 1);
        } else {
            break;
        }
    }
    qsizetype end = html.size();
    while (end > at) {
        if (html.at(end - 1) == u'>') {
            const qsizetype open = html.lastIndexOf(u'<', end - 1);
            if (open < at)
                return;
            end = open;
        } else if (html.at(end - 1).isSpace()) {
            html.remove(--end, 1);
        } else {
            break;
        }
    }
}

// A verse as HTML of its own: the line breaks that end the library's paragraphs and poetry lines
// go, as every verse is a paragraph, and so do the spaces around its words, which the library
// leaves inside its tags (red words of Christ begin with one, poetry lines end with one): they
// would stand as a second space after the verse's number, and end a copied line.
QString verseHtml(const sword::SWBuf &rendered)
{
    QString html = fromSword(rendered.c_str()).trimmed();
    static const QString Break = QStringLiteral("<br />");
    while (html.endsWith(Break))
        html = html.chopped(Break.size()).trimmed();
    trimWords(html);
    return html;
}

// What is inside the first title of the markup `raw` that comes before a verse: without the
// title's own block and the start of a poem or paragraph that follows it, which would show as
// an empty line after the heading.
std::optional<std::string> titleWords(const char *raw)
{
    const char *open = std::strstr(raw, "<title");
    const char *begin = open ? std::strchr(open, '>') : nullptr;
    // A title written as an empty element has no words.
    if (!begin || begin[-1] == '/')
        return std::nullopt;
    const char *end = std::strstr(begin, "</title>");
    if (!end)
        return std::nullopt;
    return std::string(begin + 1, end);
}

// The library's file manager and its other process-wide objects are shared by every manager and
// are not thread-safe: one manager at a time works, whichever thread it lives on. Recursive, as
// passage() asks damagedFile().
std::recursive_mutex &libraryLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// A key of a Bible module, with the module's versification. Its numbers stay as they are set,
// never moved on into the next chapter or book.
struct BibleKey {
    std::unique_ptr<sword::SWKey> key;
    sword::VerseKey *verseKey; // key, as what it is
    const sword::VersificationMgr::System *system;
};

std::optional<BibleKey> verseKeyOf(sword::SWModule *bible)
{
    if (!bible || std::strcmp(bible->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
        return std::nullopt;
    std::unique_ptr<sword::SWKey> key(bible->createKey());
    auto *verseKey = dynamic_cast<sword::VerseKey *>(key.get());
    if (!verseKey)
        return std::nullopt;
    const sword::VersificationMgr::System *system =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
            verseKey->getVersificationSystem());
    if (!system)
        return std::nullopt;
    verseKey->setAutoNormalize(false);
    return BibleKey{std::move(key), verseKey, system};
}

// The book of `key` counted over both testaments, [1, books].
int bookNumber(const sword::VerseKey &key, const sword::VersificationMgr::System &system)
{
    return key.getTestament() == 2 ? key.getBook() + system.getBMAX()[0] : key.getBook();
}

// The numbers that end a text of one part with no chapter mark ("Jude 3", "Obad 1-3"): for a
// book of one chapter they are verses, where the library's parser takes them for chapters.
std::optional<std::pair<int, int>> trailingNumbers(const QString &text)
{
    if (text.contains(QLatin1Char(':')) || text.contains(QLatin1Char(';'))
        || text.contains(QLatin1Char(',')))
        return std::nullopt;
    static const QRegularExpression numbers(
        QStringLiteral("\\D\\s*(\\d{1,3})\\s*(?:[-\u2013]\\s*(\\d{1,3}))?\\s*$"));
    const QRegularExpressionMatch match = numbers.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    return std::pair{first, match.hasCaptured(2) ? match.captured(2).toInt() : first};
}

} // namespace

void useEnglishBookNamesOnly()
{
    // The library makes its locale manager on first use, reading every locale file then. One
    // that reads no folder has only the English names built into the library.
    static std::once_flag once;
    std::call_once(once, [] {
        auto *english = new sword::LocaleMgr("/nonexistent-locales-folder/");
        english->setDefaultLocaleName("en_US");
        sword::LocaleMgr::setSystemLocaleMgr(english);
    });
}

BibleLibrary::BibleLibrary()
{
    const std::lock_guard lock(libraryLock());
    useEnglishBookNamesOnly();
    m_manager = std::make_unique<sword::SWMgr>(new RepairingFilterMgr(sword::FMT_XHTML));
    for (const auto &[name, module] : m_manager->getModules()) {
        if (std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
            continue;
        Translation translation{fromSword(name.c_str()),
                                fromSword(module->getConfigEntry("Abbreviation")),
                                fromSword(module->getDescription())};
        if (translation.abbreviation.isEmpty())
            translation.abbreviation = translation.module;
        m_translations.append(translation);
    }
    // What the reader shows; everything else the modules may carry stays out of the text.
    m_manager->setGlobalOption("Headings", "On");
    for (const char *option :
         {"Footnotes", "Cross-references", "Strong's Numbers", "Morphological Tags", "Lemmas",
          "Textual Variants", "Morpheme Segmentation", "Transliterated Forms", "Glosses",
          "Enumerations", "Cross-reference Links", "Word Javascript"})
        m_manager->setGlobalOption(option, "Off");
}

BibleLibrary::~BibleLibrary()
{
    const std::lock_guard lock(libraryLock());
    m_manager.reset();
}

const Translation *chooseTranslation(const QList<Translation> &installed, const QString &preferred)
{
    const auto find = [&installed](auto matches) -> const Translation * {
        for (const Translation &translation : installed) {
            if (matches(translation))
                return &translation;
        }
        return nullptr;
    };
    const QString kjv = QStringLiteral("KJV");
    if (const Translation *t = find([&](const Translation &c) { return c.module == preferred; }))
        return t;
    if (const Translation *t = find([&](const Translation &c) { return c.abbreviation == kjv; }))
        return t;
    if (const Translation *t = find([&](const Translation &c) { return c.module == kjv; }))
        return t;
    return installed.isEmpty() ? nullptr : &installed.first();
}

QString BibleLibrary::damagedFile(const QString &module)
{
    const std::lock_guard lock(libraryLock());
    const auto known = m_damage.find(module);
    if (known != m_damage.end())
        return known->second;
    QString damaged;
    if (sword::SWModule *text = m_manager->getModule(module.toUtf8().constData())) {
        const char *folder = text->getConfigEntry("AbsoluteDataPath");
        const char *driver = text->getConfigEntry("ModDrv");
        const char *dataPath = text->getConfigEntry("DataPath");
        // Without a DataPath the library reads the folder of all modules as the module's own.
        if (!dataPath || !*dataPath)
            damaged = QStringLiteral("its configuration, which names no DataPath");
        else if (const auto file = damagedModuleFile(folder ? folder : "", driver ? driver : ""))
            damaged = QString::fromStdString(*file);
    }
    m_damage.emplace(module, damaged);
    return damaged;
}

std::optional<std::vector<PassageVerse>> BibleLibrary::passage(const QString &module,
                                                               const std::vector<VerseSpan> &spans,
                                                               const RenderOptions &options,
                                                               const std::function<bool()> &wanted)
{
    const std::lock_guard lock(libraryLock());
    sword::SWModule *text = m_manager->getModule(module.toUtf8().constData());
    if (!text || std::strcmp(text->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
        return std::nullopt;
    // The library reads what a damaged index says, however large.
    if (!damagedFile(module).isEmpty())
        return std::nullopt;
    m_manager->setGlobalOption("Words of Christ in Red", options.wordsOfChristInRed ? "On" : "Off");

    auto bibleKey = verseKeyOf(text);
    if (!bibleKey)
        return std::nullopt;
    sword::VerseKey *verseKey = bibleKey->verseKey;
    const sword::VersificationMgr::System *system = bibleKey->system;
    // Keys are set by number: out-of-range numbers would quietly move to the next book, so
    // every chapter is checked against the versification first.
    verseKey->setIntros(false);

    std::vector<PassageVerse> verses;
    for (const VerseSpan &span : spans) {
        const int number = system->getBookNumberByOSISName(span.osisId.c_str()); // [1, books]
        if (number < 1 || number > system->getBookCount())
            return std::nullopt;
        const sword::VersificationMgr::Book *book = system->getBook(number - 1);
        if (span.firstChapter < 1 || span.lastChapter > book->getChapterMax()
            || span.firstChapter > span.lastChapter)
            return std::nullopt;
        const int oldTestament = system->getBMAX()[0];
        const bool onlyChapter = book->getChapterMax() == 1;
        const bool old = number <= oldTestament;
        verseKey->setTestament(old ? 1 : 2);
        verseKey->setBook(static_cast<char>(old ? number : number - oldTestament)); // [1, 39]
        for (int chapter = span.firstChapter; chapter <= span.lastChapter; ++chapter) {
            verseKey->setChapter(chapter);
            const int verseCount = book->getVerseMax(chapter);
            const int firstVerse = chapter == span.firstChapter ? span.firstVerse : 1;
            const int lastVerse = chapter == span.lastChapter && span.lastVerse > 0
                ? std::min(span.lastVerse, verseCount)
                : verseCount;
            for (int verse = firstVerse; verse <= lastVerse; ++verse) {
                if (wanted && !wanted())
                    return std::nullopt;
                verseKey->setVerse(verse);
                text->setKey(*verseKey);
                // What comes before a verse (headings, the start of a paragraph or a poem) is
                // taken out of its text only into entry attributes, and so are the words'
                // Strong's numbers and morphology, which cost most of the time of a verse: ask
                // for attributes only where the verse has something before it.
                text->setProcessEntryAttributes(std::strstr(text->getRawEntry(), "x-preverse")
                                                != nullptr);
                const QString html = verseHtml(text->renderText());
                if (html.isEmpty())
                    continue;
                PassageVerse entry{QString::fromStdString(span.book),
                                   QString::fromStdString(span.osisId),
                                   onlyChapter,
                                   chapter,
                                   verse,
                                   {},
                                   html};
                // Headings come apart from the verse text, in the library's own markup.
                const auto heading = text->getEntryAttributes().find("Heading");
                if (heading != text->getEntryAttributes().end()) {
                    const auto preverse = heading->second.find("Preverse");
                    if (preverse != heading->second.end()) {
                        // Paragraph marks come the same way; only titles are headings.
                        for (const auto &[order, raw] : preverse->second) {
                            if (const auto title = titleWords(raw.c_str()))
                                entry.headings.append(verseHtml(text->renderText(title->c_str())));
                        }
                    }
                }
                verses.push_back(std::move(entry));
            }
        }
    }
    return verses;
}

std::optional<std::vector<VerseSpan>> BibleLibrary::typedPassage(const QString &module,
                                                                 const QString &typed)
{
    const QString text = typed.simplified();
    // Numbers alone would be read as verses of Genesis 1.
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return std::nullopt;
    const std::lock_guard lock(libraryLock());
    // Numbers past the end of a chapter or book stay as typed, so that they can be refused
    // rather than moved on into the next chapter or book.
    auto bibleKey = verseKeyOf(m_manager->getModule(module.toUtf8().constData()));
    if (!bibleKey)
        return std::nullopt;
    sword::VerseKey *verseKey = bibleKey->verseKey;
    const sword::VersificationMgr::System *system = bibleKey->system;
    sword::ListKey list = verseKey->parseVerseList(text.toUtf8().constData(), *verseKey, true);
    if (list.getCount() < 1)
        return std::nullopt;

    std::vector<VerseSpan> spans;
    const int count = static_cast<int>(list.getCount());
    for (int index = 0; index < count; ++index) {
        const auto *element = dynamic_cast<const sword::VerseKey *>(list.getElement(index));
        if (!element)
            return std::nullopt;
        const sword::VerseKey lower =
            element->isBoundSet() ? element->getLowerBound() : sword::VerseKey(*element);
        const sword::VerseKey upper =
            element->isBoundSet() ? element->getUpperBound() : sword::VerseKey(*element);
        const int number = bookNumber(lower, *system);
        if (number < 1 || number > system->getBookCount())
            return std::nullopt;
        const sword::VersificationMgr::Book *book = system->getBook(number - 1);
        const std::string osisId = book->getOSISName();
        const reading::Book *known = reading::findBookByOsisId(osisId);
        VerseSpan span{known ? std::string(known->name) : std::string(book->getLongName()), osisId};
        const int chapters = book->getChapterMax();
        const auto numbers = count == 1 && chapters == 1 ? trailingNumbers(text) : std::nullopt;
        if (numbers) {
            span.firstVerse = numbers->first;
            span.lastVerse = numbers->second;
        } else {
            span.firstChapter = lower.getChapter();
            span.firstVerse = std::max(1, static_cast<int>(lower.getVerse()));
            if (bookNumber(upper, *system) != number || upper.getChapter() > chapters) {
                span.lastChapter = chapters;
                span.lastVerse = 0;
            } else {
                span.lastChapter = std::max(1, static_cast<int>(upper.getChapter()));
                span.lastVerse = upper.getVerse();
            }
        }
        if (span.firstChapter < 1 || span.firstChapter > chapters
            || span.firstVerse > book->getVerseMax(span.firstChapter))
            return std::nullopt;
        const int lastOfChapter = book->getVerseMax(span.lastChapter);
        if (span.lastVerse <= 0 || span.lastVerse >= lastOfChapter)
            span.lastVerse = span.firstVerse == 1 ? 0 : lastOfChapter;
        if (span.lastChapter < span.firstChapter
            || (span.lastChapter == span.firstChapter && span.lastVerse != 0
                && span.lastVerse < span.firstVerse))
            return std::nullopt;
        spans.push_back(std::move(span));
    }
    return spans;
}

QString passageHtml(const std::vector<PassageVerse> &verses, const PassageVerse *before)
{
    QString html;
    html.reserve(static_cast<qsizetype>(verses.size()) * 200);
    const PassageVerse *previous = before;
    for (const PassageVerse &verse : verses) {
        if (!previous || previous->book != verse.book || previous->chapter != verse.chapter) {
            const QString title = verse.onlyChapter
                ? verse.book
                : verse.book + QLatin1Char(' ') + QString::number(verse.chapter);
            html += QStringLiteral("<h2>") + title.toHtmlEscaped() + QStringLiteral("</h2>");
        }
        for (const QString &heading : verse.headings)
            html += QStringLiteral("<h3 dir=\"ltr\">") + heading + QStringLiteral("</h3>");
        html += QStringLiteral("<p class=\"verse\"><sup>") + QString::number(verse.verse)
            + QStringLiteral("</sup>&nbsp;") + verse.html + QStringLiteral("</p>");
        previous = &verse;
    }
    return html;
}

QString passageStyleSheet()
{
    return QStringLiteral(
               "h2 { font-size: large; margin-top: 12px; margin-bottom: 6px; }"
               "h3 { font-size: medium; font-style: italic; font-weight: normal; margin-top: 8px;"
               " margin-bottom: 4px; }"
               "p.verse { margin-top: 0px; margin-bottom: 4px; }"
               "sup { font-size: small; }"
               ".wordsOfJesus { color: %1; }"
               ".divineName { font-variant: small-caps; }")
        .arg(wordsOfChristColour(passageBackground()));
}

} // namespace reader
