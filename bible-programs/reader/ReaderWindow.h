// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/reader/BibleLibrary.h"
#include "bible-programs/reader/PassageReader.h"
#include "bible-programs/reader/PassageShow.h"
#include "bible-programs/reader/ReaderSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <optional>

namespace reader {

// The reader's own settings file: $XDG_CONFIG_HOME/pelarin-reader.ini, with ~/.config in place
// of an unset or relative XDG_CONFIG_HOME. Keys of section [Reader]: Translation (a module
// name), TextSize (points, 6 to 48, default 12), WordsOfChristInRed (true or false, default
// true), Left, Top, Width and Height (the window's place when it was last closed).
QString readerSettingsPath();

// The reader's name, its window's title while it shows no passage.
QString readerName();

// The text that the reader shows while no reading has come.
QString noReadingText();

// The text that the reader shows for a reading that names no passage.
QString noPassageText(const QString &reading);
// The text that the reader shows when no Bible module is installed.
QString noModuleText();
// The text that the reader shows when the translation `abbreviation` is damaged (its file
// `file`) and no other is there to show the reading in; with another, its note line.
QString damagedText(const QString &abbreviation, const QString &file);

// The reader: one window that shows the text of a reading in the chosen translation. The Bible
// library lives on a thread of its own (PassageReader), so that the window and the bus answer
// whatever a module does; its manager is built once, after the window has first been painted or
// when the first reading comes, whichever is first.
class ReaderWindow : public QWidget {
public:
    // Keeps its settings in the file `settingsPath` (see ReaderSettings). The first write of
    // them that fails is told in a line below the text, which stays.
    explicit ReaderWindow(const QString &settingsPath = readerSettingsPath());
    ~ReaderWindow() override;

    // Shows `reading` (as the schedule writes it, e.g. "Genesis 1-4") from its top, in place of
    // whatever was shown, and brings the window forward, also from a minimised start. With a
    // `note`, the line above the text says why the reading is shown here. The text comes once
    // the library has read it, without blocking; a newer reading replaces one not yet shown. A
    // reading that is no passage shows noPassageText; with no module installed, noModuleText;
    // with the chosen translation damaged, the reading in another (the note line says why), or
    // damagedText when there is none.
    void showReading(const QString &reading, const QString &note = {});

    // Shows only `message`, as the window's one line of text: for a reader that cannot serve.
    void showMessage(const QString &message);

    // False while a passage is still being put on show, a piece each turn of the event loop
    // (see PassageShow), top first, and while the rest of a long one is still to come.
    bool showsWholeText() const;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Shows the passage `typed` as a person types one (BibleLibrary::typedPassage), as the
    // "Go to" field does.
    void goTo(const QString &typed);
    void fillTranslations(const QList<Translation> &translations);
    QString chosenModule() const;
    void read(const QString &reading, PassageReader::Source source);
    void render();
    void showResult(ReadingResult &result);
    void showText(const QString &text);
    void showNote(const QString &damage);
    void chooseTranslation(int index);
    void changeTextSize(int step);
    void stepChapter(int step);
    void copySelection();
    void showTextMenu(const QPoint &where);
    void placeOnScreen();
    void comeForward();

    ReaderSettings m_settings;
    QVBoxLayout *m_layout;
    QLabel *m_settingsNote = nullptr; // made when first needed, so that no empty line is there
    QLabel *m_note = nullptr;         // the same
    QToolButton *m_previous;
    QToolButton *m_next;
    QLineEdit *m_goTo;
    QComboBox *m_translation;
    QCheckBox *m_red;
    QTextBrowser *m_text;
    PassageShow *m_show; // a child of m_text
    QTimer m_noReading;  // says that nothing has come, unless a reading comes first
    std::optional<QString> m_reading;
    PassageReader::Source m_source = PassageReader::Source::Schedule;
    QString m_readingNote;
    // What is shown: its translation's abbreviation and its verses, for Copy and the chapter
    // steps; empty outside a passage.
    QString m_shownAbbreviation;
    std::vector<VerseSpan> m_shownSpans;
    std::vector<VerseStart> m_verseStarts;
    bool m_moreToCome = false; // the rest of the passage shown follows
    QList<Translation> m_translations;
    bool m_painted = false;
    // Last, so that it stops before the widgets that its results go to are gone.
    PassageReader m_passages;
};

} // namespace reader
