// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/reader/PassageReference.h"
#include "reading/Passage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace sword {
class SWMgr;
}

namespace reader {

// Makes the Bible library use only its built-in English book names, once per process: its other
// locales cost more than everything else together, and book names are shown as the schedule
// writes them anyway. Call it before anything of the library is made; BibleLibrary does.
void useEnglishBookNamesOnly();

// An installed Bible module.
struct Translation {
    QString module;       // the module's name, by which it is chosen ("engKJV2006eb")
    QString abbreviation; // its short name ("KJV"); the module's name when it gives none
    QString description;  // "King James Version"

    bool operator==(const Translation &) const = default;
};

// One verse of a passage, as HTML ready for a rich-text view.
struct PassageVerse {
    QString book;     // as the schedule writes it
    QString osisId;   // the book's OSIS id
    bool onlyChapter; // the book has a single chapter
    int chapter;
    int verse;
    QStringList headings; // what the module puts before the verse: psalm titles, section headings
    QString html;
};

// The translation to show out of `installed`: `preferred` (a module name) when it is there,
// else the one whose abbreviation is "KJV", else the one named "KJV", else the first. Gives
// nullptr for an empty list.
const Translation *chooseTranslation(const QList<Translation> &installed, const QString &preferred);

// What a passage reads like with the options of the moment.
struct RenderOptions {
    bool wordsOfChristInRed = true;
};

// The Bible modules of this machine, found as the Bible library finds them (its configuration,
// SWORD_PATH, ~/.sword), read through one manager that lives as long as this object. The
// library's objects are not thread-safe: one object is used by one thread at a time, and objects
// on different threads take turns (building, reading and destroying wait for one another).
class BibleLibrary {
public:
    // Builds the manager, with the English book names only (useEnglishBookNamesOnly). Make one
    // per process.
    BibleLibrary();
    ~BibleLibrary();

    BibleLibrary(const BibleLibrary &) = delete;
    BibleLibrary &operator=(const BibleLibrary &) = delete;

    // The installed Bible modules, ordered by module name; empty when there is none.
    const QList<Translation> &translations() const { return m_translations; }

    // chooseTranslation(translations(), preferred).
    const Translation *choose(const QString &preferred) const
    {
        return chooseTranslation(m_translations, preferred);
    }

    // The file of the installed module `module` that is damaged (damagedModuleFile), or "its
    // configuration, which names no DataPath", found before the library reads any of it and
    // remembered for the life of this object; an empty string for a sound module and for one
    // that is not installed.
    QString damagedFile(const QString &module);

    // The verses of `spans` in the module `module`, in order. Verses that the module leaves
    // empty are left out. Gives std::nullopt when the module is not installed or is damaged
    // (damagedFile), when a span's book or chapter is not in the module's versification, and
    // as soon as `wanted`, asked before each verse, says false.
    std::optional<std::vector<PassageVerse>> passage(const QString &module,
                                                     const std::vector<VerseSpan> &spans,
                                                     const RenderOptions &options,
                                                     const std::function<bool()> &wanted = {});
    // The same for whole chapters.
    std::optional<std::vector<PassageVerse>> passage(const QString &module,
                                                     const std::vector<reading::ChapterSpan> &spans,
                                                     const RenderOptions &options,
                                                     const std::function<bool()> &wanted = {})
    {
        return passage(module, verseSpans(spans), options, wanted);
    }

    // The verses that `text` names as a person types a passage ("John 3", "Ps 119:89-176",
    // "1 Cor 13", "jn 3:16", "Jude 3", "Gen 1-4; Ps 23"), read by the library's own parser in
    // the versification of the module `module`. A book of one chapter followed by numbers alone
    // takes them for verses ("Jude 3", "Obad 1-3"); a span that ends past the end of its chapter
    // ends with the chapter ("Rev 22:21-23"), and whole chapters are written as such (lastVerse
    // 0). Gives std::nullopt for what names no verse of the module: an unknown book, a chapter
    // or first verse that the book does not have ("Genesis 51", "Gen 1:40"), a span that ends
    // before it begins, and when the module is not installed.
    std::optional<std::vector<VerseSpan>> typedPassage(const QString &module, const QString &text);

private:
    std::unique_ptr<sword::SWMgr> m_manager;
    QList<Translation> m_translations;
    std::map<QString, QString> m_damage; // module name -> damaged file, or empty when sound
};

// A passage as one HTML document: a heading for each chapter ("Genesis 1", or only the book's
// name for a book of one chapter, <h2>), then the module's headings (<h3>) and the numbered
// verses: each
// verse a paragraph that begins with its number and a no-break space. With `before`, the verse
// shown just before them, the verses continue its passage: its chapter gets no second heading.
QString passageHtml(const std::vector<PassageVerse> &verses, const PassageVerse *before = nullptr);

// The style sheet that goes with passageHtml.
QString passageStyleSheet();

} // namespace reader
