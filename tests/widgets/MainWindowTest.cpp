// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "tests/support/TestPlatform.h"
#include "ui/Unit1.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitBtn.h"
#include "resources/Pictures.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>

#include <memory>

// Checks the main window on a platform whose clock, settings folder, transport and call log the
// test controls. A test sets up what the form reads at its start, builds a form, works its
// controls and compares captions, window state or logged calls. One TestPlatform serves the whole
// class: init renews its settings folder, but a clock set by one test is not set back here. The
// last tests measure text in the window's own fonts, to show that readings and dates fit their
// buttons.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    TestPlatform m_platform;

    // The form takes today's date from the platform's clock while it is built, so the clock and
    // any settings file have to be set before this call.
    std::unique_ptr<TForm1> makeForm() { return std::make_unique<TForm1>(m_platform.services()); }

    // The click goes straight to the widget, so buttons can be pressed on a form that was never
    // shown.
    static void press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        platform::TApplication::setTitle(QStringLiteral("Pelarin"));
        platform::TApplication::setStoredPictures(resources::storedPicture);
    }
    // Gives each data row a settings folder of its own, so that nothing one form saved reaches the
    // next.
    void init() { m_platform.renewConfig(); }

    void layoutMatchesTheStoredForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // Positions are relative to the parent. The buttons sit at (1, 1) in their panels and are
        // two pixels smaller each way, such as 80 x 20 in 82 x 22, which leaves a border of one
        // pixel.
        QTest::newRow("CheckBox") << "CheckBox" << QRect(180, 5, 16, 17);
        QTest::newRow("Panel1") << "Panel1" << QRect(2, 7, 38, 38);
        QTest::newRow("AboutButton1") << "AboutButton1" << QRect(1, 1, 36, 36);
        QTest::newRow("Panel2") << "Panel2" << QRect(45, 4, 20, 19);
        QTest::newRow("UpButton1") << "UpButton1" << QRect(1, 1, 18, 17);
        QTest::newRow("Panel3") << "Panel3" << QRect(68, 4, 20, 19);
        QTest::newRow("DownButton1") << "DownButton1" << QRect(1, 1, 18, 17);
        QTest::newRow("Panel4") << "Panel4" << QRect(91, 3, 82, 22);
        QTest::newRow("DateButton1") << "DateButton1" << QRect(1, 1, 80, 20);
        QTest::newRow("Panel5") << "Panel5" << QRect(45, 27, 154, 22);
        QTest::newRow("VerseButton1") << "VerseButton1" << QRect(1, 1, 152, 20);
    }

    void layoutMatchesTheStoredForm()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto form = makeForm();
        auto *widget = form->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
    }

    void windowIsFixedAndOpensWithToday()
    {
        auto form = makeForm();
        QCOMPARE(form->windowTitle(), QStringLiteral("Pelarin"));
        QCOMPARE(form->size(), QSize(201, 51));
        QCOMPARE(form->minimumSize(), QSize(201, 51));
        QCOMPARE(form->maximumSize(), QSize(201, 51));
        QVERIFY(!(form->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(form->pos(), QPoint(100, 100));
        QVERIFY(!form->CheckBox->isChecked());
        QCOMPARE(form->formStyle(), platform::fsNormal);
        // No clock is set in this test: 21 December 2026 is the day that TestPlatform starts with.
        QCOMPARE(form->DateButton1->text(), QStringLiteral("12/21/26"));
        QCOMPARE(form->VerseButton1->text(), QStringLiteral("1 Peter 1-5"));
    }

    // Qt's own title bar on Wayland has both boxes whatever the window's hints, and its
    // maximise box moved the window into the screen's corner.
    void frameCannotMinimiseOrMaximise_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("minimised") << Qt::WindowMinimized;
        QTest::newRow("maximised") << Qt::WindowMaximized;
    }

    void frameCannotMinimiseOrMaximise()
    {
        QFETCH(Qt::WindowState, state);
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->setWindowState(state);
        // The new state must have been taken up first, or the wait below would pass without the
        // form having undone anything. The form goes back to normal only later, from the event
        // loop.
        QCOMPARE(form->windowState(), state);
        QTRY_COMPARE(form->windowState(), Qt::WindowNoState);
        QVERIFY(form->isVisible());
        QCOMPARE(form->size(), QSize(201, 51));
    }

    void tabOrderFollowsTheLayout()
    {
        auto form = makeForm();
        const QList<QWidget *> expected{form->CheckBox,    form->AboutButton1, form->UpButton1,
                                        form->DownButton1, form->DateButton1,  form->VerseButton1};
        // The next control that the Tab key reaches; the panels take no focus.
        const auto nextTabStop = [](QWidget *from) {
            QWidget *next = from->nextInFocusChain();
            // The focus chain is a ring, so the search ends at a control that takes Tab, at the
            // latest the one it started from.
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            return next;
        };
        for (qsizetype i = 0; i + 1 < expected.size(); ++i)
            QCOMPARE(nextTabStop(expected[i]), expected[i + 1]);
    }

    void stepsFollowTheCalendar_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("steps"); // negative: the left arrow
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("reading");
        QTest::newRow("into the new year") << QDate(2026, 12, 31) << 1 << "1/1/27"
                                           << "Genesis 1-4";
        QTest::newRow("back into the old year") << QDate(2027, 1, 1) << -1 << "12/31/26"
                                                << "Revelation 20-22";
        QTest::newRow("onto the leap day") << QDate(1996, 2, 28) << 1 << "2/29/96"
                                           << "Leap Year";
        // Two presses: from 28 February to the 29th, then to 1 March. The reading is the same as
        // for 1 March of a common year, so readings go by month and day and not by the day's
        // number in the year.
        QTest::newRow("over the leap day") << QDate(1996, 2, 28) << 2 << "3/1/96"
                                           << "Deuteronomy 28-29";
        QTest::newRow("common year has no leap day") << QDate(2026, 2, 28) << 1 << "3/1/26"
                                                     << "Deuteronomy 28-29";
        QTest::newRow("back onto the leap day") << QDate(1996, 3, 1) << -1 << "2/29/96"
                                                << "Leap Year";
        QTest::newRow("back in a common year") << QDate(2026, 3, 1) << -1 << "2/28/26"
                                               << "Deuteronomy 24-27";
        // The left arrow goes back in time, the right one forward.
        QTest::newRow("left arrow goes back") << QDate(2026, 5, 10) << -1 << "5/9/26"
                                              << "2 Chronicles 8-11";
        QTest::newRow("right arrow goes forward") << QDate(2026, 5, 10) << 1 << "5/11/26"
                                                  << "2 Chronicles 17-20";
        // 2100 divides by 100 but not by 400, so it is a common year. With two digits its year
        // reads 00.
        QTest::newRow("2100 has no leap day") << QDate(2100, 2, 28) << 1 << "3/1/00"
                                              << "Deuteronomy 28-29";
    }

    void stepsFollowTheCalendar()
    {
        QFETCH(QDate, today);
        QFETCH(int, steps);
        QFETCH(QString, date);
        QFETCH(QString, reading);
        m_platform.clock.set(today.year(), today.month(), today.day());
        auto form = makeForm();
        // The sign picks the arrow and the amount counts the presses: -1 is one press of
        // UpButton1, 2 is two presses of DownButton1.
        for (int i = 0; i < std::abs(steps); ++i)
            press(steps < 0 ? form->UpButton1 : form->DownButton1);
        QCOMPARE(form->DateButton1->text(), date);
        QCOMPARE(form->VerseButton1->text(), reading);
    }

    void hundredStepsEachWayReturnToTheStart()
    {
        m_platform.clock.set(2026, 12, 21);
        auto form = makeForm();
        // SelectedDate lives outside the form, as a float. QCOMPARE allows floats a small relative
        // difference, so the captions below pin down the exact day as well.
        const float start = SelectedDate;
        for (int i = 0; i < 100; ++i)
            press(form->DownButton1);
        // 10 days are left in December; 31, 28 and 31 more make 100 and end on the last day of
        // March.
        QCOMPARE(form->DateButton1->text(), QStringLiteral("3/31/27"));
        for (int i = 0; i < 100; ++i)
            press(form->UpButton1);
        QCOMPARE(SelectedDate, start);
        QCOMPARE(form->DateButton1->text(), QStringLiteral("12/21/26"));
        QCOMPARE(form->VerseButton1->text(), QStringLiteral("1 Peter 1-5"));
    }

    void dateButtonReturnsToToday()
    {
        m_platform.clock.set(2026, 12, 21);
        auto form = makeForm();
        press(form->DateButton1);
        QCOMPARE(form->DateButton1->text(), QStringLiteral("12/21/26"));
        for (int i = 0; i < 40; ++i)
            press(form->UpButton1);
        // 21 days back is 30 November, and 19 more make it the 11th.
        QCOMPARE(form->DateButton1->text(), QStringLiteral("11/11/26"));
        // A date stepped to does not follow the clock; the date button brings the new day.
        m_platform.clock.set(2026, 12, 22);
        press(form->DateButton1);
        QCOMPARE(form->DateButton1->text(), QStringLiteral("12/22/26"));
        QCOMPARE(form->VerseButton1->text(), QStringLiteral("2 Peter 1-3"));
    }

    void midnightBringsTheNewDayToAWindowShowingToday_data()
    {
        QTest::addColumn<int>("forward"); // presses of the right arrow, then
        QTest::addColumn<int>("back");    // presses of the left arrow
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("reading");
        // Left open overnight, the window went on showing the day that had ended.
        QTest::newRow("showing today") << 0 << 0 << "12/22/26"
                                       << "2 Peter 1-3";
        // Stepping away and back counts as showing today again: what decides is the date shown,
        // not whether an arrow was ever pressed.
        QTest::newRow("back at today by the arrows") << 2 << 2 << "12/22/26"
                                                     << "2 Peter 1-3";
        QTest::newRow("a stepped date stays") << 0 << 3 << "12/18/26"
                                              << "Hebrews 9-10";
    }

    void midnightBringsTheNewDayToAWindowShowingToday()
    {
        QFETCH(int, forward);
        QFETCH(int, back);
        QFETCH(QString, date);
        QFETCH(QString, reading);
        using namespace std::chrono_literals;
        m_platform.clock.set(2026, 12, 21);
        // The form reads this when it starts its timer, so it has to be set before makeForm;
        // midnight is then 300 ms away.
        m_platform.clock.tillTomorrow = 300ms;
        auto form = makeForm();
        auto *midnight = form->findChild<QTimer *>(QStringLiteral("midnightTimer"));
        QVERIFY(midnight);
        // A single-shot timer stops when it fires, so the form must start it again each time. The
        // checks at the end see whether it did.
        QVERIFY(midnight->isActive() && midnight->isSingleShot());
        for (int i = 0; i < forward; ++i)
            press(form->DownButton1);
        for (int i = 0; i < back; ++i)
            press(form->UpButton1);

        // Changed before the wait below runs the event loop, so that the timer's handler finds the
        // new day and 24 hours to the next one. With the clock still on the 21st, the form would
        // show 12/21/26 again.
        m_platform.clock.set(2026, 12, 22);
        m_platform.clock.tillTomorrow = 24h;
        QSignalSpy fired(midnight, &QTimer::timeout);
        QVERIFY(fired.wait(5000));
        QCOMPARE(form->DateButton1->text(), date);
        QCOMPARE(form->VerseButton1->text(), reading);
        // Aimed anew: at the following midnight, but an hour ahead at the most, so that a
        // machine that slept through midnight catches up.
        QVERIFY(midnight->isActive());
        // The clock says 24 hours, but the form takes one at most: between 3,540,000 and 3,600,000
        // ms must remain. The minute of slack covers the time that has passed since the timer was
        // started.
        QVERIFY(midnight->remainingTime() > std::chrono::milliseconds(59min).count());
        QVERIFY(midnight->remainingTime() <= std::chrono::milliseconds(1h).count());
    }

    void leapDayStartShowsTheMarker()
    {
        m_platform.clock.set(2024, 2, 29);
        auto form = makeForm();
        QCOMPARE(form->DateButton1->text(), QStringLiteral("2/29/24"));
        QCOMPARE(form->VerseButton1->text(), QStringLiteral("Leap Year"));
    }

    void checkBoxSwitchesStayOnTopInPlace()
    {
        m_platform.clock.set(2026, 12, 21);
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QRect before = form->geometry();
        form->CheckBox->click();
        QCOMPARE(form->formStyle(), platform::fsStayOnTop);
        QVERIFY(form->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        // Qt hides a widget whose window flags are set anew, so a form that changes them that way
        // must show itself again, and where it stood.
        QVERIFY(form->isVisible());
        QCOMPARE(form->geometry(), before);
        QCOMPARE(form->VerseButton1->text(), QStringLiteral("1 Peter 1-5"));
        form->CheckBox->click();
        QCOMPARE(form->formStyle(), platform::fsNormal);
        QVERIFY(!(form->windowHandle()->flags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(form->geometry(), before);
        // A change of the box by code counts as a click.
        form->CheckBox->setChecked(true);
        // setChecked emits toggled but not clicked, so the form has to act on the change of state
        // and not on the click.
        QCOMPARE(form->formStyle(), platform::fsStayOnTop);
    }

    // A settings file that cannot be written: one message, and the later keys are not tried.
    void failedSaveIsShownOnce()
    {
        // A folder of the same name takes the file's place, so opening the file for writing fails
        // whatever rights the user has.
        QVERIFY(QDir(m_platform.configDir->qPath()).mkdir(QStringLiteral("pelarin.ini")));
        QStringList shown;
        platform::TApplication::setErrorSink(
            [&](const QString &caption, const QString &text) { shown << caption + "|" + text; });
        makeForm().reset();
        // The sink holds a reference to the local list, so it is removed before the comparison,
        // which leaves the function when it fails.
        platform::TApplication::setErrorSink({});
        QCOMPARE(shown,
                 QStringList{"Pelarin|Unable to write to "
                             + m_platform.configDir->qFilePath("pelarin.ini") + "."});
    }

    // The press sends what the button shows, to the folder that the settings name.
    void verseButtonOpensTheShownReading()
    {
        // The clock stays on the 20th while one press forward shows the 21st, so a button that
        // sent today's reading instead of the shown one would be found out.
        m_platform.clock.set(2026, 12, 20);
        QFile ini(m_platform.configDir->qFilePath("pelarin.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Pelarin]\nDirectory=d:\\bible\n");
        ini.close();
        auto form = makeForm();
        press(form->DownButton1);
        // Drops what building the form and stepping may have logged, so the comparison sees only
        // the press on the verse button.
        m_platform.log.clear();
        m_platform.transport.answers = {1};
        press(form->VerseButton1);
        // The order counts: the program is started from the folder in the settings file, then
        // comes the connection, then the reading inside a GoTo command, then the end of the
        // conversation.
        QCOMPARE(m_platform.log,
                 (fakes::CallLog{"winExec(d:\\bible\\qvwin.exe, 1)", "connect(QVWIN, VERSES)",
                                 "execute([GoTo(\"1 Peter 1-5\")]\\x00, 1)", "end"}));
        QVERIFY(!form->DdeClientConv.isOpen());
        QVERIFY(ini.remove());
    }

    void verseButtonOnTheLeapDayOnlyStartsTheProgram()
    {
        m_platform.clock.set(2024, 2, 29);
        auto form = makeForm();
        m_platform.log.clear();
        m_platform.transport.answers = {1};
        press(form->VerseButton1);
        // The leap day has a marker and no passage to go to, so no connection follows the start.
        // Without a settings file the folder is c:\qvwin.
        QCOMPARE(m_platform.log, (fakes::CallLog{"winExec(c:\\qvwin\\qvwin.exe, 1)"}));
    }

    // Every reading must show whole on the verse button, in the font the window really uses.
    void everyReadingFitsTheVerseButton()
    {
        auto form = makeForm();
        const QFontMetrics metrics(form->VerseButton1->font());
        QCOMPARE(form->VerseButton1->font().pixelSize(), 13);
        QCOMPARE(QFontInfo(form->VerseButton1->font()).family(), QStringLiteral("Liberation Sans"));
        QVERIFY(QFontInfo(form->VerseButton1->font()).bold());
        const int room = form->VerseButton1->faceRect().width();
        int widest = 0;
        // Goes through the whole table and not just the days that other tests visit; a failure
        // names the reading that is too wide.
        for (const auto &row : Readings) {
            const QString text = QString::fromLatin1(row.view().data(), row.view().size());
            widest = std::max(widest, metrics.horizontalAdvance(text));
            QVERIFY2(metrics.horizontalAdvance(text) <= room, qPrintable(text));
        }
        QVERIFY(metrics.height() <= form->VerseButton1->height() - 4);
        qInfo("widest reading %d px of %d", widest, room);
    }

    void everyDateFitsTheDateButton_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("separator");
        // The slash in a format only marks where the separator goes: dd/mm/yyyy with a full stop
        // stands for dates such as 22.12.2026.
        QTest::newRow("default") << "m/d/yy"
                                 << "/";
        QTest::newRow("United States") << "mm/dd/yyyy"
                                       << "/";
        QTest::newRow("Germany") << "dd/mm/yyyy"
                                 << ".";
        QTest::newRow("Sweden") << "yyyy/mm/dd"
                                << "-";
        QTest::newRow("Britain") << "dd/mm/yy"
                                 << "/";
    }

    void namedDatesFitTheDateButton_data()
    {
        QTest::addColumn<QByteArray>("locale"); // or none, for the format below
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("caption");
        // Names and CJK text were cut at the button's edge ("01. mars 2026" is 85 pixels wide
        // on a 75-pixel face); numbers take their place, in the locale's order.
        QTest::newRow("month name too wide")
            << QByteArray("nb_NO.UTF-8") << QString() << QDate(2026, 3, 1) << "01.03.2026";
        QTest::newRow("weekday and month names")
            << QByteArray("en_PH.UTF-8") << QString() << QDate(2026, 9, 30) << "30/09/2026";
        QTest::newRow("CJK text") << QByteArray("ja_JP.UTF-8") << QString() << QDate(2026, 12, 22)
                                  << "2026/12/22";
        QTest::newRow("a name that fits stays")
            << QByteArray() << "d mmm yy" << QDate(2026, 5, 1) << "1 May 26";
    }

    void namedDatesFitTheDateButton()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, format);
        QFETCH(QDate, today);
        QFETCH(QString, caption);
        // A copy, changed for this row alone. The form is built from it directly, since makeForm
        // takes the platform's services as they are.
        TForm1Services services = m_platform.services();
        if (locale.isEmpty()) {
            services.shortDate.shortDate = format.toStdString();
        } else {
            services.shortDate = platform::shortDateSettingsOf(locale.constData());
            // A locale that is not installed gives the default settings, and the caption would
            // then be compared under the wrong format. This check fails first and gives the
            // reason.
            QVERIFY2(services.shortDate.shortDate != platform::ShortDateSettings{}.shortDate,
                     locale + " is not installed (scripts/setup.sh test generates it)");
        }
        m_platform.clock.set(today.year(), today.month(), today.day());
        TForm1 form(services);
        QCOMPARE(form.DateButton1->text(), caption);
        QVERIFY(form.DateButton1->fontMetrics().horizontalAdvance(caption)
                <= form.DateButton1->faceRect().width());
        QCOMPARE(form.DateButton1->size(), QSize(80, 20));
    }

    // The widest value of each field, summed: no date of the format can be wider.
    void everyDateFitsTheDateButton()
    {
        QFETCH(QString, format);
        QFETCH(QString, separator);
        auto form = makeForm();
        const QFontMetrics metrics(form->DateButton1->font());
        const int room = form->DateButton1->faceRect().width();
        // Tries every value, since digits can differ in width and the largest number need not be
        // the widest. Zeros fill up on the left to the given width but nothing is cut: 7 at width
        // 2 becomes 07, while 12 at width 1 stays 12.
        const auto widestOf = [&](int from, int to, int width) {
            int widest = 0;
            for (int v = from; v <= to; ++v)
                widest = std::max(
                    widest,
                    metrics.horizontalAdvance(QString::number(v).rightJustified(width, '0')));
            return widest;
        };
        int bound = 0;
        for (const QString &field : format.split('/')) {
            const int width = static_cast<int>(field.size());
            // The first letter tells the field, its length the padding. Whatever is neither d nor
            // m is taken for the year: yy is measured from 00 to 99, yyyy from 0001 to 9999.
            if (field.startsWith('d'))
                bound += widestOf(1, 31, width);
            else if (field.startsWith('m'))
                bound += widestOf(1, 12, width);
            else
                bound += widestOf(width == 2 ? 0 : 1, width == 2 ? 99 : 9999, width);
        }
        // A format such as dd/mm/yyyy has two slashes, so the row's own separator is added twice,
        // at its own width.
        bound += static_cast<int>(format.count('/')) * metrics.horizontalAdvance(separator);
        QVERIFY2(bound <= room, qPrintable(QStringLiteral("%1 > %2").arg(bound).arg(room)));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
