// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "notifications/DesktopNotification.h"
#include "platform/dates/Clock.h"
#include "platform/dates/ShortDate.h"
#include "platform/profile/FileReplacement.h"
#include "progress/ReadMarksFile.h"
#include "ui/ProgressWindow.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <string>

class QPoint;
class TForm1;

// Where the progress takes what it needs from the system; tests put their own in place.
struct ReadingProgressServices {
    const platform::Clock *clock = nullptr; // today's date
    platform::ShortDateSettings shortDate;  // the user's short date format
    std::string readMarksFile;              // the file of read days
    std::string preferencesFile;            // the reminder's choice
    std::string autostartFile;              // the desktop entry that starts the program at log-in
    std::string program;                    // the installed program, for that entry
    QDBusConnection bus;                    // where the desktop's notification server is
};

// The services of the user's session: the files in the user's data and configuration folders
// ($XDG_DATA_HOME/pelarin/read.txt, $XDG_CONFIG_HOME/pelarin/preferences.ini and
// $XDG_CONFIG_HOME/autostart), the installed program, and `bus` for the reminder.
ReadingProgressServices userProgressServices(const platform::Clock &clock,
                                             platform::ShortDateSettings shortDate,
                                             QDBusConnection bus);

// The reading progress on the main window: the verse button's presses mark the day shown read;
// its context menu marks and unmarks, goes to the first unread day, opens the progress window
// and exports the calendar; its tooltip and accessible description say whether the day is
// read; and a reminder of today's reading, when it is on, comes at start and at midnight.
class ReadingProgress : public QObject {
    Q_OBJECT

public:
    // Hooks into `form`, which must outlive this object.
    ReadingProgress(TForm1 &form, ReadingProgressServices services);
    // Closes the progress window.
    ~ReadingProgress() override;

    // The verse button's context menu, built for the day shown, at `globalPosition`.
    void showMenu(const QPoint &globalPosition);
    // The progress window, opened or, when it is open, brought forward.
    void openWindow();
    // The reminder of today's reading: sent when it is on and today is unread, else withdrawn.
    void remind();

    ProgressWindow *window() const { return m_window; }

private:
    progress::Day shownDay() const;
    progress::Day currentDay() const;
    // Marks or unmarks `day` in the file, and shows the outcome everywhere.
    void setRead(progress::Day day, bool read);
    // The file's marks are read again, and everything that shows them is brought up to date.
    void refresh();
    void showShownDay();
    void showInWindow();
    void exportCalendar();
    void openFromReminder();
    void setStartAtLogIn(bool on);
    void setReminder(bool on);
    // A write that failed: on standard error each time (the writers say it), and in a message
    // box the first time in a run.
    void reportFailure(const platform::WriteResult &result, const std::string &fileName);

    TForm1 &m_form;
    ReadingProgressServices m_services;
    progress::ReadMarksFile m_marks;
    DesktopNotification m_reminder;
    QPointer<ProgressWindow> m_window;
    bool m_toldFailure = false;
};
