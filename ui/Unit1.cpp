// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Unit1.h"

#include "platform/vcl/TApplication.h"
#include "ui/Unit2.h"

TForm1 *Form1 = nullptr;
schedule::ReadingTable Readings;
schedule::SelectedDateValue SelectedDate = 0;

namespace {

// Until the settings file is read, the window opens here.
constexpr int DefaultLeft = 100;
constexpr int DefaultTop = 100;

} // namespace

TForm1::TForm1(TForm1Services services, QWidget *parent)
    : platform::TForm(parent)
    , m_services(std::move(services))
{
    // Code that runs while the window is being built reaches it through Form1.
    Form1 = this;
    setupUi(this);
    applyStoredLayout();

    using platform::connectHandler;
    connectHandler(DateButton1, &QPushButton::clicked, this, &TForm1::DateButton1Click);
    connectHandler(UpButton1, &QPushButton::clicked, this, &TForm1::UpButton1Click);
    connectHandler(DownButton1, &QPushButton::clicked, this, &TForm1::DownButton1Click);
    connectHandler(AboutButton1, &QPushButton::clicked, this, &TForm1::AboutButton1Click);
    connectHandler(CheckBox, &QCheckBox::toggled, this, &TForm1::CheckBoxClick);

    platform::TApplication::guarded([this] { FormCreate(this); });
}

TForm1::~TForm1()
{
    hide();
    platform::TApplication::guarded([this] { FormDestroy(this); });
}

std::int16_t TForm1::DaysThisYear()
{
    return schedule::daysThisYear(SelectedDate);
}

void TForm1::FormCreate(QObject *)
{
    schedule::fillReadings(Readings);

    Form1->setLeft(DefaultLeft);
    Form1->setTop(DefaultTop);
    CheckBox->setChecked(false);

    Form1->setFormStyle(CheckBox->isChecked() ? platform::fsStayOnTop : platform::fsNormal);

    SelectedDate = schedule::selectedDateFromToday(m_services.clock->today());
    refreshCaptions();
}

void TForm1::FormDestroy(QObject *)
{
}

void TForm1::CheckBoxClick(QObject *)
{
    Form1->setFormStyle(CheckBox->isChecked() ? platform::fsStayOnTop : platform::fsNormal);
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
    const platform::TDateTime today = m_services.clock->today();
    DateButton1->setText(dateCaption(today));
    SelectedDate = schedule::selectedDateFromToday(today);
    VerseButton1->setText(readingCaption());
}

QString TForm1::dateCaption(platform::TDateTime date) const
{
    return QString::fromStdString(platform::formatShortDate(date, m_services.shortDate));
}

QString TForm1::readingCaption()
{
    const std::string_view row = Readings[static_cast<std::size_t>(DaysThisYear())].view();
    return QString::fromLatin1(row.data(), static_cast<qsizetype>(row.size()));
}

void TForm1::refreshCaptions()
{
    DateButton1->setText(dateCaption(SelectedDate));
    VerseButton1->setText(readingCaption());
}
