// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReadingProgress.h"

#include "platform/dates/DateSerial.h"
#include "platform/vcl/TApplication.h"
#include "progress/CalendarFile.h"
#include "progress/Preferences.h"
#include "progress/YearProgress.h"
#include "schedule/DayIndex.h"
#include "ui/ProgressWindow.h"
#include "ui/RowCaption.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

#include <QStandardPaths>

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

// Connects the reading marks to the main window, the progress window and the desktop reminder.
// Button presses, menu choices and the progress window's signals end in setRead or one of the
// setters, which write a file and then redraw from the stored state. showShownDay updates the
// verse button and, through showInWindow, the progress window if it is open. remind decides from
// the preferences, the date and the marks whether the notification is shown or withdrawn. The
// marks are held in memory, so paths that must see the file's present content reload them first.
int yearOf(progress::Day day)
{
    return platform::splitSerial(day).year;
}

} // namespace

ReadingProgressServices userProgressServices(const platform::Clock &clock,
                                             platform::ShortDateSettings shortDate,
                                             QDBusConnection bus)
{
    const auto folder = [](QStandardPaths::StandardLocation location) {
        return QFile::encodeName(QStandardPaths::writableLocation(location)).toStdString();
    };
    const std::string data = folder(QStandardPaths::GenericDataLocation);
    const std::string config = folder(QStandardPaths::GenericConfigLocation);
    // The values go in by position, so their order must match the fields of
    // ReadingProgressServices. The clock is kept as a pointer and must outlive whatever uses the
    // services.
    return {&clock,
            std::move(shortDate),
            data + "/pelarin/read.txt",
            config + "/pelarin/preferences.ini",
            config + "/autostart/" PELARIN_APP_ID ".desktop",
            PELARIN_INSTALLED_PROGRAM,
            std::move(bus)};
}

// The marks file and the reminder are built from m_services, not from the parameter, which has
// been moved from by then. This relies on m_services being declared before both of them.
ReadingProgress::ReadingProgress(TForm1 &form, ReadingProgressServices services)
    : m_form(form)
    , m_services(std::move(services))
    , m_marks(m_services.readMarksFile, stderr)
    , m_reminder(m_services.bus, QStringLiteral("Pelarin"), QStringLiteral(PELARIN_APP_ID),
                 QStringLiteral(PELARIN_APP_ID))
{
    QPushButton *button = form.VerseButton1;
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this,
            [this, button](const QPoint &at) { showMenu(button->mapToGlobal(at)); });
    // The keyboard's way to the menu, besides the Menu key, which the toolkit turns into a
    // context-menu request of its own.
    auto *shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), button);
    // Limits the shortcut to when the verse button itself has the focus; the menu then opens at
    // the button's lower left corner, as there is no pointer position to use.
    shiftF10->setContext(Qt::WidgetShortcut);
    connect(shiftF10, &QShortcut::activated, this,
            [this, button] { showMenu(button->mapToGlobal(QPoint(0, button->height()))); });

    // Connected after the window's own handler, so that the mark follows the press's start.
    connect(button, &QPushButton::clicked, this, [this] { setRead(shownDay(), true); });
    connect(&form, &TForm1::shownDateChanged, this, [this] {
        // This comes first because it may fill the progress window with another year, and showDay
        // finds its row by the year shown.
        showShownDay();
        if (m_window)
            m_window->showDay(shownDay());
    });
    connect(&form, &TForm1::dayTurned, this, &ReadingProgress::remind);
    connect(&m_reminder, &DesktopNotification::actionInvoked, this,
            &ReadingProgress::openFromReminder);

    // showShownDay draws from the marks in memory, so they are loaded before the button's first
    // description is set.
    m_marks.reload();
    showShownDay();
    // Once the loop runs: the reminder's answer comes through it.
    QTimer::singleShot(0, this, &ReadingProgress::remind);
}

ReadingProgress::~ReadingProgress()
{
    // The window has no parent to delete it. If the user has closed it already, the QPointer is
    // null and the delete does nothing.
    delete m_window;
}

progress::Day ReadingProgress::shownDay() const
{
    // The form sets SelectedDate before it emits shownDateChanged, so a handler of that signal
    // already gets the new day here.
    return static_cast<progress::Day>(SelectedDate);
}

progress::Day ReadingProgress::currentDay() const
{
    // The clock is asked at each call, so after midnight this gives the new day even before the
    // form's timer has noticed it.
    return static_cast<progress::Day>(m_services.clock->today());
}

void ReadingProgress::showMenu(const QPoint &globalPosition)
{
    m_marks.reload();
    // Taken once and captured by value: the menu runs an event loop in which midnight may move the
    // shown date, and the choice must still apply to the day the menu was built for.
    const progress::Day day = shownDay();
    QMenu menu(&m_form);
    QAction *mark = menu.addAction(tr("Mark as Read"));
    mark->setCheckable(true);
    mark->setChecked(m_marks.marks().isRead(day));
    mark->setEnabled(!progress::isLeapDay(day));
    // triggered carries the state after the toggle, so choosing the entry on an unread day passes
    // true.
    connect(mark, &QAction::triggered, this, [this, day](bool read) { setRead(day, read); });
    connect(menu.addAction(tr("Go to First Unread Day")), &QAction::triggered, this, [this, day] {
        m_form.showDate(static_cast<schedule::SelectedDateValue>(
            progress::firstUnreadDay(m_marks.marks(), yearOf(day), currentDay())));
    });
    menu.addSeparator();
    connect(menu.addAction(tr("Reading Progress…")), &QAction::triggered, this,
            &ReadingProgress::openWindow);
    // The file dialog waits for the user; it comes after the choice has returned, so that what
    // chose it (a screen reader's action among them) is not kept waiting meanwhile.
    connect(menu.addAction(tr("Export Calendar…")), &QAction::triggered, this,
            &ReadingProgress::exportCalendar, Qt::QueuedConnection);
    menu.exec(globalPosition);
}

// Every change of a mark passes through here, from the verse button, the menu or the progress
// window. The leap day is turned away here as well, because a press of the verse button does not
// go through the menu's disabled entry.
void ReadingProgress::setRead(progress::Day day, bool read)
{
    if (progress::isLeapDay(day))
        return;
    const platform::WriteResult result =
        read ? m_marks.mark(day, currentDay()) : m_marks.unmark(day);
    if (result.status == platform::WriteStatus::Failed)
        reportFailure(result, m_marks.fileName());
    showShownDay();
    // Only today's mark affects the reminder: marking today read withdraws it, and unmarking today
    // brings it back if it is switched on.
    if (day == currentDay())
        remind();
}

void ReadingProgress::showShownDay()
{
    const progress::Day day = shownDay();
    const progress::ReadMarks &marks = m_marks.marks();
    QString description = tr("Not read");
    if (marks.isRead(day)) {
        const progress::Day readOn = marks.readOn(day);
        // A mark may carry no date, in which case readOn is not above 0 and the text is a plain
        // "Read".
        description =
            readOn > 0 ? ProgressWindow::readOnText(readOn, m_services.shortDate) : tr("Read");
    }
    m_form.VerseButton1->setToolTip(description);
    m_form.VerseButton1->setAccessibleDescription(description);
    showInWindow();
}

void ReadingProgress::showInWindow()
{
    if (!m_window)
        return;
    m_window->showYear(yearOf(shownDay()), m_marks.marks(), currentDay());
    // Both choices are read back from their files, not taken from the boxes, so a box whose change
    // could not be written returns to what is stored.
    m_window->setChoices(progress::startsAtLogIn(m_services.autostartFile),
                         progress::reminderOn(m_services.preferencesFile));
}

void ReadingProgress::openWindow()
{
    if (!m_window) {
        // The window keeps a reference to Readings, which is a global and so outlives it.
        m_window = new ProgressWindow(m_services.shortDate, Readings);
        // Closing deletes the window and thereby clears the QPointer, so the next call builds and
        // connects a new one.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        // Closing the main window ends the program, whether this one is open or not.
        m_window->setAttribute(Qt::WA_QuitOnClose, false);
        connect(m_window, &ProgressWindow::dayChosen, this, [this](progress::Day day) {
            m_form.showDate(static_cast<schedule::SelectedDateValue>(day));
        });
        connect(m_window, &ProgressWindow::markChosen, this, &ReadingProgress::setRead);
        connect(m_window, &ProgressWindow::startAtLogInChosen, this,
                &ReadingProgress::setStartAtLogIn);
        connect(m_window, &ProgressWindow::reminderChosen, this, &ReadingProgress::setReminder);
    }
    m_marks.reload();
    showInWindow();
    // Shown first: the list centres the day in the height it has on screen.
    m_window->show();
    m_window->showDay(shownDay());
    // For a window that is already open behind others, show changes nothing; these two calls ask
    // for it to be brought forward.
    m_window->raise();
    m_window->activateWindow();
}

void ReadingProgress::exportCalendar()
{
    // Fixed before the dialog opens, so that the suggested name and the exported year agree even
    // if the shown date moves meanwhile. For 2026 the name is pelarin-2026.ics.
    const int year = yearOf(shownDay());
    const QString fileName = QFileDialog::getSaveFileName(
        &m_form, tr("Export Calendar"), QStringLiteral("pelarin-%1.ics").arg(year),
        tr("iCalendar files (*.ics)"));
    // An empty name means that the user cancelled the dialog.
    if (fileName.isEmpty())
        return;
    const std::string failure = progress::writeCalendarFile(
        year, QFile::encodeName(fileName).toStdString(), std::time(nullptr), stdout);
    if (!failure.empty())
        platform::TApplication::showException(std::runtime_error("Unable to export: " + failure));
}

void ReadingProgress::openFromReminder()
{
    // What a press does for today: the date button, then the verse button, whose press marks
    // the day.
    m_form.DateButton1Click(&m_form);
    m_form.VerseButton1->click();
}

void ReadingProgress::remind()
{
    // The choice is read from the file each time, so setReminder needs only to write it and call
    // this method to put it into effect.
    if (!progress::reminderOn(m_services.preferencesFile)) {
        m_reminder.withdraw();
        return;
    }
    const progress::Day day = currentDay();
    // The program may run for days between two reminders, so the marks are read afresh before
    // deciding.
    m_marks.reload();
    if (progress::isLeapDay(day) || m_marks.marks().isRead(day)) {
        m_reminder.withdraw();
        return;
    }
    const auto row = static_cast<std::size_t>(schedule::daysThisYear(day)); // [0, 364]
    m_reminder.show(tr("Today's reading"), rowCaption(Readings[row].view()), tr("Open"));
}

void ReadingProgress::setStartAtLogIn(bool on)
{
    const platform::WriteResult result =
        progress::setStartAtLogIn(m_services.autostartFile, on, m_services.program);
    if (result.status != platform::WriteStatus::Written) {
        std::fprintf(stderr, "pelarin: cannot %s %s: %s\n", on ? "write" : "remove",
                     m_services.autostartFile.c_str(), result.reason.c_str());
        reportFailure(result, m_services.autostartFile);
    }
    showInWindow();
}

void ReadingProgress::setReminder(bool on)
{
    // The settings-file writer says on standard error what went wrong.
    const platform::WriteResult result = progress::setReminderOn(m_services.preferencesFile, on);
    if (result.status == platform::WriteStatus::Failed)
        reportFailure(result, m_services.preferencesFile);
    showInWindow();
    // Switching on shows the reminder at once if today is unread; switching off withdraws the one
    // on display.
    remind();
}

void ReadingProgress::reportFailure(const platform::WriteResult &result,
                                    const std::string &fileName)
{
    if (m_toldFailure)
        return;
    // Set before the box is queued, so that a second failure arriving before the box appears does
    // not queue another.
    m_toldFailure = true;
    const std::string reason = result.reason;
    // After the handler that met it, so that a menu or a press is not held open by the box.
    QTimer::singleShot(0, this, [fileName, reason] {
        platform::TApplication::showException(
            std::runtime_error("Unable to write to " + fileName + ": " + reason));
    });
}
