// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Unit1.h"

#include "link/VerseLink.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/WindowSystem.h"
#include "ui/OnTopBox.h"
#include "ui/RowCaption.h"
#include "ui/Unit2.h"

#include <algorithm>
#include <chrono>

TForm1 *Form1 = nullptr;
schedule::ReadingTable Readings;
schedule::SelectedDateValue SelectedDate = 0;
// Created while the main window is built and kept until the process ends: the settings are
// written from it when the window is destroyed.
std::unique_ptr<platform::TIniFile> IniFile;
settings::FolderText QVDir;

namespace {

// The main window as the settings steps see it: its position through Form1, its box through
// the window whose handler runs.
class WindowSettings final : public settings::SettingsTarget {
public:
    explicit WindowSettings(TForm1 &form)
        : m_form(form)
    {
    }
    int left() const override { return Form1->left(); }
    int top() const override { return Form1->top(); }
    void setLeft(int left) override { Form1->setLeft(left); }
    void setTop(int top) override { Form1->setTop(top); }
    bool onTop() const override { return m_form.CheckBox->isChecked(); }
    void setOnTop(bool onTop) override { m_form.CheckBox->setChecked(onTop); }
    bool positionKnown() const override { return !platform::compositorPlacesWindows(); }

private:
    TForm1 &m_form;
};

} // namespace

TForm1::TForm1(TForm1Services services, QWidget *parent)
    : platform::TForm(parent)
    , DdeClientConv(*services.transport, *services.launcher)
    , m_presses(DdeClientConv, *services.launcher,
                {[] { return QVDir.str(); }, [this] { return VerseButton1->text(); },
                 [this] { return std::string(selectedReading()); }})
    , m_services(std::move(services))
    , m_dateCaption(m_services.shortDate)
{
    // Code that runs while the window is being built reaches it through Form1.
    Form1 = this;
    setupUi(this);
    applyStoredLayout();
    describeOnTopBox(*CheckBox, platform::compositorPlacesWindows());
    // The layout's setting for the conversation: it opens only when asked to.
    DdeClientConv.setConnectMode(platform::ddeManual);

    using platform::connectHandler;
    connectHandler(DateButton1, &QPushButton::clicked, this, &TForm1::DateButton1Click);
    connectHandler(UpButton1, &QPushButton::clicked, this, &TForm1::UpButton1Click);
    connectHandler(DownButton1, &QPushButton::clicked, this, &TForm1::DownButton1Click);
    connectHandler(VerseButton1, &QPushButton::clicked, this, &TForm1::VerseButton1Click);
    connectHandler(AboutButton1, &QPushButton::clicked, this, &TForm1::AboutButton1Click);
    connectHandler(CheckBox, &QCheckBox::toggled, this, &TForm1::CheckBoxClick);

    platform::TApplication::guarded([this] { FormCreate(this); });

    m_midnight.setParent(this);
    m_midnight.setObjectName(QStringLiteral("midnightTimer"));
    m_midnight.setSingleShot(true);
    // A coarse timer may be late by a twentieth of its interval: an hour on a long one.
    m_midnight.setTimerType(Qt::PreciseTimer);
    connect(&m_midnight, &QTimer::timeout, this, [this] {
        platform::TApplication::guarded([this] { dayChanged(); });
        aimAtMidnight();
    });
    aimAtMidnight();
}

TForm1::~TForm1()
{
    hide();
    platform::TApplication::guarded([this] { FormDestroy(this); });
    Form1 = nullptr;
}

std::int16_t TForm1::DaysThisYear()
{
    return schedule::daysThisYear(SelectedDate);
}

void TForm1::FormCreate(QObject *)
{
    schedule::fillReadings(Readings);

    IniFile = settings::openSettingsFile(m_services.windowsDirectory);
    WindowSettings window(*this);
    settings::loadSettings(*IniFile, QVDir, window);

    Form1->setFormStyle(styleFromCheckBox());

    SelectedDate = schedule::selectedDateFromToday(takeToday());
    refreshCaptions();
}

void TForm1::FormDestroy(QObject *)
{
    const WindowSettings window(*this);
    settings::saveSettings(*IniFile, window);
}

void TForm1::CheckBoxClick(QObject *)
{
    Form1->setFormStyle(styleFromCheckBox());
}

platform::TFormStyle TForm1::styleFromCheckBox() const
{
    return CheckBox->isChecked() ? platform::fsStayOnTop : platform::fsNormal;
}

void TForm1::VerseButton1Click(QObject *)
{
    m_presses.press();
}

void TForm1::AboutButton1Click(QObject *)
{
    AboutBox->showModal();
}

void TForm1::UpButton1Click(QObject *)
{
    SelectedDate = schedule::previousDay(SelectedDate);
    refreshCaptions();
}

void TForm1::DownButton1Click(QObject *)
{
    SelectedDate = schedule::nextDay(SelectedDate);
    refreshCaptions();
}

void TForm1::DateButton1Click(QObject *)
{
    const platform::TDateTime today = takeToday();
    DateButton1->setText(dateCaption(today));
    SelectedDate = schedule::selectedDateFromToday(today);
    VerseButton1->setText(readingCaption());
    Q_EMIT shownDateChanged();
}

void TForm1::showDate(schedule::SelectedDateValue date)
{
    SelectedDate = date;
    refreshCaptions();
}

platform::TDateTime TForm1::takeToday()
{
    m_today = m_services.clock->today();
    return m_today;
}

void TForm1::aimAtMidnight()
{
    // The timer's clock stands still while the machine sleeps, and the wall clock or the time
    // zone may change meanwhile: a look every hour at the most keeps a window that slept
    // overnight, or moved to another zone, at most an hour behind. dayChanged looks and aims
    // anew when the day has not turned.
    m_midnight.start(std::min(m_services.clock->untilTomorrow(),
                              std::chrono::milliseconds(std::chrono::hours(1))));
}

void TForm1::dayChanged()
{
    const platform::TDateTime endedDay = m_today;
    if (takeToday() == endedDay)
        return; // the day has not turned yet: the timer is aimed anew
    if (SelectedDate == schedule::selectedDateFromToday(endedDay))
        DateButton1Click(this);
    Q_EMIT dayTurned();
}

QString TForm1::dateCaption(platform::TDateTime date) const
{
    return m_dateCaption.text(date, DateButton1->fontMetrics(), DateButton1->faceRect().width());
}

std::string_view TForm1::selectedReading()
{
    return Readings[static_cast<std::size_t>(DaysThisYear())].view();
}

QString TForm1::readingCaption()
{
    return rowCaption(selectedReading());
}

void TForm1::refreshCaptions()
{
    DateButton1->setText(dateCaption(SelectedDate));
    VerseButton1->setText(readingCaption());
    Q_EMIT shownDateChanged();
}
