// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/reader/BibleLibrary.h"
#include "bible-programs/reader/ReaderSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include <memory>
#include <optional>

namespace reader {

// The reader's own settings file: $XDG_CONFIG_HOME/pelarin-reader.ini, with ~/.config in place
// of an unset or relative XDG_CONFIG_HOME. Keys of section [Reader]: Translation (a module
// name), TextSize (points, 6 to 48, default 12), WordsOfChristInRed (true or false, default
// true).
QString readerSettingsPath();

// The text that the reader shows for a reading that names no passage.
QString noPassageText(const QString &reading);
// The text that the reader shows when no Bible module is installed.
QString noModuleText();

// The reader: one window that shows the text of a reading in the chosen translation. The Bible
// library's manager is built once, after the window has first been painted or when the first
// reading comes, whichever is first.
class ReaderWindow : public QWidget {
public:
    // Keeps its settings in the file `settingsPath` (see ReaderSettings). The first write of
    // them that fails is told in a line below the text, which stays.
    explicit ReaderWindow(const QString &settingsPath = readerSettingsPath());
    ~ReaderWindow() override;

    // Shows `reading` (as the schedule writes it, e.g. "Genesis 1-4") from its top, in place of
    // whatever was shown, and brings the window forward, also from a minimised start. With a
    // `note`, the line above the text says why the reading is shown here. A reading that is no
    // passage shows noPassageText; with no module installed, noModuleText.
    void showReading(const QString &reading, const QString &note = {});

    // Shows only `message`, as the window's one line of text: for a reader that cannot serve.
    void showMessage(const QString &message);

protected:
    bool event(QEvent *event) override;

private:
    // The Bible modules, made on first use.
    BibleLibrary &library();
    void fillTranslations();
    void render();
    void chooseTranslation(int index);
    void changeTextSize(int step);
    void comeForward();

    ReaderSettings m_settings;
    QLabel *m_settingsNote;
    std::unique_ptr<BibleLibrary> m_library;
    QLabel *m_note;
    QComboBox *m_translation;
    QCheckBox *m_red;
    QTextBrowser *m_text;
    std::optional<QString> m_reading;
    bool m_painted = false;
};

} // namespace reader
