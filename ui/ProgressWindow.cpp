// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ProgressWindow.h"

#include "ui/RowCaption.h"

#include "progress/YearProgress.h"
#include "schedule/DayIndex.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Lists a year's days with their readings and read marks, and turns what the user does there into
// signals. showYear rebuilds the rows only when the year differs, then redraws the marks; showDay
// relies on those rows being in day order. A click or Space leads to markChosen, and the new mark
// appears only once the owner calls showYear again. m_showing is set around the window's own
// changes to marks and check boxes, so that the widgets' change signals are not taken for the
// user's choices.
enum Column { DateColumn, ReadingColumn, ReadColumn };

// The day number is kept as data on the date cell, so that a row's day never has to be parsed back
// from its formatted text.
constexpr int DayRole = Qt::UserRole;

progress::Day dayOf(const QTreeWidgetItem *item)
{
    return item->data(DateColumn, DayRole).toInt();
}

// Qt's own makes a top-level QWidget a "filler"; a screen reader is to meet this one as a
// window of its own, as it meets the main window.
QAccessibleInterface *windowAccessible(const QString &, QObject *object)
{
    // Qt offers every object to the factory; null for other classes lets it go on to its other
    // factories.
    auto *window = qobject_cast<ProgressWindow *>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

} // namespace

ProgressWindow::ProgressWindow(platform::ShortDateSettings dateFormat,
                               const schedule::ReadingTable &readings, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dateFormat(std::move(dateFormat))
    , m_readings(readings)
    , m_yearLabel(new QLabel(this))
    , m_summary(new QLabel(this))
    , m_days(new QTreeWidget(this))
    , m_startAtLogIn(new QCheckBox(tr("Start Pelarin when I log in"), this))
    , m_reminder(new QCheckBox(tr("Remind me of today's reading"), this))
{
    // The static's initialiser runs once in a process, so a window opened again does not install
    // the factory a second time.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setWindowTitle(tr("Reading Progress"));
    setObjectName(QStringLiteral("progressWindow"));
    m_yearLabel->setObjectName(QStringLiteral("year"));
    QFont bold = m_yearLabel->font();
    bold.setBold(true);
    m_yearLabel->setFont(bold);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    m_days->setObjectName(QStringLiteral("days"));
    m_days->setAccessibleName(tr("Days"));
    m_days->setHeaderLabels({tr("Date"), tr("Reading"), tr("Read")});
    m_days->setRootIsDecorated(false);
    m_days->setUniformRowHeights(true);
    m_days->setAllColumnsShowFocus(true);
    m_days->setSelectionMode(QAbstractItemView::SingleSelection);
    // This form sets every column's mode, so the reading column's own mode must come after it.
    // That later call also needs the columns which setHeaderLabels made.
    m_days->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Otherwise the narrow last column would take up the spare width that is meant for the
    // reading.
    m_days->header()->setStretchLastSection(false);
    m_days->header()->setSectionResizeMode(ReadingColumn, QHeaderView::Stretch);
    // The filter sees the list's key presses before the list does, which lets eventFilter replace
    // its handling of Space.
    m_days->installEventFilter(this);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_yearLabel);
    layout->addWidget(m_summary);
    layout->addWidget(m_days, 1);
    layout->addWidget(m_startAtLogIn);
    layout->addWidget(m_reminder);
    layout->addWidget(buttons);
    m_summary->setBuddy(m_days);
    resize(440, 520);

    connect(m_days, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { Q_EMIT dayChosen(dayOf(item)); });
    connect(m_days, &QTreeWidget::itemChanged, this, &ProgressWindow::itemChanged);
    connect(m_startAtLogIn, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            Q_EMIT startAtLogInChosen(on);
    });
    connect(m_reminder, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            Q_EMIT reminderChosen(on);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
}

// Rebuilds the list with one row for each day of the year, in order, so that a row's index is its
// day minus the year's first day. Clearing deletes the old items, so no item pointer may be kept
// across a change of year. The marks are left for showYear to set.
void ProgressWindow::fillYear(int year)
{
    m_year = year;
    m_days->clear();
    QList<QTreeWidgetItem *> items;
    const progress::Day last = progress::lastDayOf(year);
    for (progress::Day day = progress::firstDayOf(year); day <= last; ++day) {
        auto *item = new QTreeWidgetItem;
        item->setData(DateColumn, DayRole, day);
        item->setText(DateColumn,
                      QString::fromStdString(platform::formatShortDate(day, m_dateFormat)));
        const auto row = static_cast<std::size_t>(schedule::daysThisYear(day)); // [0, 365]
        item->setText(ReadingColumn, rowCaption(m_readings[row].view()));
        // The leap day's row is a marker: nothing to read, nothing to mark.
        if (progress::isLeapDay(day))
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        else
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        items.append(item);
    }
    m_days->addTopLevelItems(items);
}

void ProgressWindow::showYear(int year, const progress::ReadMarks &marks, progress::Day today)
{
    m_showing = true;
    // m_year starts at 0, outside the permitted years, so the first call fills the list. With the
    // same year the items stay, and with them the current row and the scroll position.
    if (year != m_year)
        fillYear(year);
    for (int i = 0; i < m_days->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_days->topLevelItem(i);
        const progress::Day day = dayOf(item);
        if (!progress::isLeapDay(day))
            showMark(item, marks.isRead(day), marks.readOn(day));
    }
    m_showing = false;
    m_yearLabel->setText(tr("The plan of %1").arg(year));
    m_summary->setText(
        QString::fromStdString(progress::summaryLine(progress::summarise(marks, year, today))));
}

// Each setter here can raise itemChanged for the read column, so the caller must have set
// m_showing. A mark without a known date (readOn of 0 or less) shows as read but gets an empty
// tooltip, which also clears one left from before.
void ProgressWindow::showMark(QTreeWidgetItem *item, bool read, progress::Day readOn)
{
    item->setCheckState(ReadColumn, read ? Qt::Checked : Qt::Unchecked);
    item->setText(ReadColumn, read ? tr("Read") : tr("Not read"));
    item->setToolTip(ReadColumn, read && readOn > 0 ? readOnText(readOn, m_dateFormat) : QString());
}

QString ProgressWindow::readOnText(progress::Day readOn,
                                   const platform::ShortDateSettings &dateFormat)
{
    return tr("Read on %1")
        .arg(QString::fromStdString(platform::formatShortDate(readOn, dateFormat)));
}

void ProgressWindow::showDay(progress::Day day)
{
    // The first day of the year gives row 0, the next day row 1. A day of another year falls
    // outside the rows, where topLevelItem returns null and the focus stays put.
    if (QTreeWidgetItem *item = m_days->topLevelItem(day - progress::firstDayOf(m_year))) {
        m_days->setCurrentItem(item);
        m_days->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    }
}

void ProgressWindow::setChoices(bool startAtLogIn, bool reminder)
{
    // setChecked emits toggled when the state changes; unguarded, showing a stored choice would
    // ask the owner to store it again.
    m_showing = true;
    m_startAtLogIn->setChecked(startAtLogIn);
    m_reminder->setChecked(reminder);
    m_showing = false;
}

// Runs after Qt has already toggled the box. Clicking an unread day gives Checked here, so read is
// true; the box goes back to Unchecked and markChosen(day, true) is emitted. If the owner cannot
// store the mark, the list has therefore not claimed otherwise.
void ProgressWindow::itemChanged(QTreeWidgetItem *item, int column)
{
    if (m_showing || column != ReadColumn)
        return;
    const bool read = item->checkState(ReadColumn) == Qt::Checked;
    // The mark stays as it was until the owner shows the outcome.
    m_showing = true;
    item->setCheckState(ReadColumn, read ? Qt::Unchecked : Qt::Checked);
    // Cleared before the signal, because the owner may answer at once by calling showYear, which
    // sets and clears the flag itself. The item is not used after the signal, since a change of
    // year would delete it.
    m_showing = false;
    Q_EMIT markChosen(dayOf(item), read);
}

bool ProgressWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Space marks the day in focus, wherever the focus is in its row: the list would only
    // toggle a check box that has the focus itself.
    if (watched == m_days && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        QTreeWidgetItem *item = m_days->currentItem();
        // Asks for the opposite of the mark shown and leaves the box alone, so itemChanged plays
        // no part. The leap day's row has no checkable flag and asks for nothing.
        if (item && (item->flags() & Qt::ItemIsUserCheckable))
            Q_EMIT markChosen(dayOf(item), item->checkState(ReadColumn) != Qt::Checked);
        // Space is consumed even when nothing was asked, so that the list does not act on it too.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
