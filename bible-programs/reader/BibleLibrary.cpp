// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "BibleLibrary.h"

#include "bible-programs/reader/WordsOfChrist.h"

#include "ModuleCheck.h"
#include "OsisRepair.h"

#include <localemgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <cstring>
#include <mutex>

namespace reader {

namespace {

QString fromSword(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// A verse as HTML of its own: the line breaks that end the library's paragraphs and poetry lines
// go, as every verse is a paragraph.
QString verseHtml(const sword::SWBuf &rendered)
{
    QString html = fromSword(rendered.c_str()).trimmed();
    static const QString Break = QStringLiteral("<br />");
    while (html.endsWith(Break))
        html = html.chopped(Break.size()).trimmed();
    return html;
}

// The library's file manager and its other process-wide objects are shared by every manager and
// are not thread-safe: one manager at a time works, whichever thread it lives on. Recursive, as
// passage() asks damagedFile().
std::recursive_mutex &libraryLock()
{
    static std::recursive_mutex lock;
    return lock;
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

std::optional<std::vector<PassageVerse>>
BibleLibrary::passage(const QString &module, const std::vector<reading::ChapterSpan> &spans,
                      const RenderOptions &options, const std::function<bool()> &wanted)
{
    const std::lock_guard lock(libraryLock());
    sword::SWModule *text = m_manager->getModule(module.toUtf8().constData());
    if (!text || std::strcmp(text->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
        return std::nullopt;
    // The library reads what a damaged index says, however large.
    if (!damagedFile(module).isEmpty())
        return std::nullopt;
    m_manager->setGlobalOption("Words of Christ in Red", options.wordsOfChristInRed ? "On" : "Off");

    std::unique_ptr<sword::SWKey> key(text->createKey());
    auto *verseKey = dynamic_cast<sword::VerseKey *>(key.get());
    if (!verseKey)
        return std::nullopt;
    const sword::VersificationMgr::System *system =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
            verseKey->getVersificationSystem());
    if (!system)
        return std::nullopt;
    // Keys are set by number: out-of-range numbers would quietly move to the next book, so
    // every chapter is checked against the versification first.
    verseKey->setIntros(false);
    verseKey->setAutoNormalize(false);

    std::vector<PassageVerse> verses;
    for (const reading::ChapterSpan &span : spans) {
        const int number = system->getBookNumberByOSISName(span.osisId.c_str()); // [1, books]
        if (number < 1 || number > system->getBookCount())
            return std::nullopt;
        const sword::VersificationMgr::Book *book = system->getBook(number - 1);
        if (span.lastChapter > book->getChapterMax())
            return std::nullopt;
        const int oldTestament = system->getBMAX()[0];
        const bool onlyChapter = book->getChapterMax() == 1;
        const bool old = number <= oldTestament;
        verseKey->setTestament(old ? 1 : 2);
        verseKey->setBook(static_cast<char>(old ? number : number - oldTestament)); // [1, 39]
        for (int chapter = span.firstChapter; chapter <= span.lastChapter; ++chapter) {
            verseKey->setChapter(chapter);
            const int verseCount = book->getVerseMax(chapter);
            for (int verse = 1; verse <= verseCount; ++verse) {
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
                PassageVerse entry{
                    QString::fromStdString(span.book), onlyChapter, chapter, verse, {}, html};
                // Headings come apart from the verse text, in the library's own markup.
                const auto heading = text->getEntryAttributes().find("Heading");
                if (heading != text->getEntryAttributes().end()) {
                    const auto preverse = heading->second.find("Preverse");
                    if (preverse != heading->second.end()) {
                        // Paragraph marks come the same way; only titles are headings.
                        for (const auto &[order, raw] : preverse->second) {
                            if (std::strstr(raw.c_str(), "<title"))
                                entry.headings.append(verseHtml(text->renderText(raw.c_str())));
                        }
                    }
                }
                verses.push_back(std::move(entry));
            }
        }
    }
    return verses;
}

QString passageHtml(const std::vector<PassageVerse> &verses)
{
    QString html;
    html.reserve(static_cast<qsizetype>(verses.size()) * 200);
    const PassageVerse *previous = nullptr;
    for (const PassageVerse &verse : verses) {
        if (!previous || previous->book != verse.book || previous->chapter != verse.chapter) {
            const QString title = verse.onlyChapter
                ? verse.book
                : verse.book + QLatin1Char(' ') + QString::number(verse.chapter);
            html += QStringLiteral("<h2>") + title.toHtmlEscaped() + QStringLiteral("</h2>");
        }
        for (const QString &heading : verse.headings)
            html += QStringLiteral("<p class=\"heading\" dir=\"ltr\">") + heading
                + QStringLiteral("</p>");
        html += QStringLiteral("<p class=\"verse\"><sup>") + QString::number(verse.verse)
            + QStringLiteral("</sup>&nbsp;") + verse.html + QStringLiteral("</p>");
        previous = &verse;
    }
    return html;
}

QString passageStyleSheet()
{
    return QStringLiteral("h2 { font-size: large; margin-top: 12px; margin-bottom: 6px; }"
                          "p.heading { font-style: italic; margin-bottom: 4px; }"
                          "p.verse { margin-top: 0px; margin-bottom: 4px; }"
                          "sup { font-size: small; }"
                          ".wordsOfJesus { color: %1; }"
                          ".divineName { font-variant: small-caps; }")
        .arg(wordsOfChristColour(passageBackground()));
}

} // namespace reader
