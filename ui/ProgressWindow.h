// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dates/ShortDate.h"
#include "progress/ReadMarks.h"
#include "schedule/Readings.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The "Reading Progress" window: where the shown year stands, its days with their readings and
// marks, and the choices of starting at log-in and of the reminder. It only shows and asks;
// what a choice does is its owner's to do, which then shows the outcome here again.
class ProgressWindow : public QWidget {
    Q_OBJECT

public:
    ProgressWindow(platform::ShortDateSettings dateFormat, const schedule::ReadingTable &readings,
                   QWidget *parent = nullptr);

    // Shows `year` ([1, 9999]) as it stands on `today` with `marks`, keeping the day in focus
    // when the year stays the same.
    void showYear(int year, const progress::ReadMarks &marks, progress::Day today);
    // Puts the focus of the list on `day`, when it is a day of the year shown.
    void showDay(progress::Day day);
    void setChoices(bool startAtLogIn, bool reminder);

    // "Read on <date>" for a mark made on `readOn` (> 0), the date in `dateFormat`.
    static QString readOnText(progress::Day readOn, const platform::ShortDateSettings &dateFormat);

Q_SIGNALS:
    // The user chose `day` (Enter or a double click) to show in the main window.
    void dayChosen(progress::Day day);
    // The user marked `day` read or unread.
    void markChosen(progress::Day day, bool read);
    void startAtLogInChosen(bool on);
    void reminderChosen(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillYear(int year);
    void showMark(QTreeWidgetItem *item, bool read, progress::Day readOn);
    void itemChanged(QTreeWidgetItem *item, int column);

    platform::ShortDateSettings m_dateFormat;
    const schedule::ReadingTable &m_readings;
    QLabel *m_yearLabel;
    QLabel *m_summary;
    QTreeWidget *m_days;
    QCheckBox *m_startAtLogIn;
    QCheckBox *m_reminder;
    int m_year = 0;
    // Set while the window itself changes the marks it shows, which are no user's choice.
    bool m_showing = false;
};
