// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "link/VerseLink.h"
#include "platform/dates/Clock.h"
#include "platform/dates/ShortDate.h"
#include "platform/dde/DdeTransport.h"
#include "platform/dde/TDdeClientConv.h"
#include "platform/exec/ProgramLauncher.h"
#include "platform/profile/TIniFile.h"
#include "platform/vcl/TForm.h"
#include "schedule/DayIndex.h"
#include "schedule/Readings.h"
#include "settings/SettingsSteps.h"
#include "ui/DateCaption.h"
#include "ui_Form1.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// What the main window takes from the platform; tests put their own in place.
struct TForm1Services {
    const platform::Clock *clock = nullptr;        // today's date
    platform::ShortDateSettings shortDate;         // the user's short date format, read at start-up
    std::string windowsDirectory;                  // the folder of the settings file
    platform::ProgramLauncher *launcher = nullptr; // starts the Bible program
    platform::DdeTransport *transport = nullptr;   // carries the conversation with it
};

// The main window: the date, its reading, the arrows, the date button, the on-top box and the
// emblem button. Its layout is the stored form "Form1"; its handlers are named after control and
// event, and each takes the event's sender, which none of them looks at.
class TForm1 : public platform::TForm, private Ui::TForm1 {
    Q_OBJECT

public:
    // Sets the global Form1 first, applies the stored layout, then runs FormCreate.
    explicit TForm1(TForm1Services services, QWidget *parent = nullptr);
    // Hides the window, then runs FormDestroy.
    ~TForm1() override;

    // The schedule row of SelectedDate: [0, 365].
    std::int16_t DaysThisYear();

    void DateButton1Click(QObject *Sender);
    void UpButton1Click(QObject *Sender);
    void FormCreate(QObject *Sender);
    void VerseButton1Click(QObject *Sender);
    void AboutButton1Click(QObject *Sender);
    void DownButton1Click(QObject *Sender);
    void FormDestroy(QObject *Sender);
    void CheckBoxClick(QObject *Sender);

    // Selects `date` and refreshes the captions, as the arrows do.
    void showDate(schedule::SelectedDateValue date);

    // The conversation with the Bible program; only the verse button uses it.
    platform::TDdeClientConv DdeClientConv;

    using Ui::TForm1::AboutButton1;
    using Ui::TForm1::CheckBox;
    using Ui::TForm1::DateButton1;
    using Ui::TForm1::DownButton1;
    using Ui::TForm1::UpButton1;
    using Ui::TForm1::VerseButton1;

Q_SIGNALS:
    // SelectedDate has been set and the captions show it.
    void shownDateChanged();
    // Today has become the next day while the window ran.
    void dayTurned();

private:
    // On top while the box is ticked.
    platform::TFormStyle styleFromCheckBox() const;
    QString dateCaption(platform::TDateTime date) const;
    // The schedule row of SelectedDate, and the same as a caption.
    std::string_view selectedReading();
    QString readingCaption();
    // The date on DateButton1, then the reading of that date on VerseButton1.
    void refreshCaptions();
    // Today from the clock, remembered as the day the window last took for today.
    platform::TDateTime takeToday();
    // At the next local midnight, or in an hour when that comes first: a window that shows the
    // day that has ended moves on to the new one, as the date button would; a date the user
    // stepped to stays.
    void aimAtMidnight();
    void dayChanged();

    // The verse button's presses, one after another; what is left of them ends with the window.
    verselink::VersePresses m_presses;
    TForm1Services m_services;
    DateCaption m_dateCaption;
    platform::TDateTime m_today = 0;
    QTimer m_midnight;
};

// The one main window, and the state that its handlers share.
extern TForm1 *Form1;
extern schedule::ReadingTable Readings;
extern schedule::SelectedDateValue SelectedDate;
extern std::unique_ptr<platform::TIniFile> IniFile;
extern settings::FolderText QVDir;
