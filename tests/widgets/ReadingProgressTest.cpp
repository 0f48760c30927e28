// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ui/ReadingProgress.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPlatform.h"
#include "ui/Unit1.h"

#include "platform/vcl/TApplication.h"
#include "resources/Pictures.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

// Drives the reading marks as a user would: mouse clicks and keys go to a TForm1 with a
// ReadingProgress attached, and the checks read the button's texts, the progress window and the
// bytes of the marks file. initTestCase() runs once and sets application-wide state. init() runs
// before each test and supplies a fixed date and a fresh folder, so marks from one test don't
// reach the next. In each test the form is built before the ReadingProgress that refers to it, and
// so is destroyed after it.
class ReadingProgressTest : public QObject {
    Q_OBJECT

private:
    TestPlatform m_platform;
    // The assignment in init() builds the new folder before it destroys the old one, so for a
    // moment both exist.
    std::unique_ptr<tests::TempFolder> m_data;

    // aFailedWriteIsToldOnce() puts a plain file where this path needs its "pelarin" folder.
    std::string marksFile() const { return (m_data->path() / "pelarin" / "read.txt").string(); }

    // The values are matched to the members by position, so their order must follow the
    // declaration of ReadingProgressServices. The clock is passed by address; m_platform outlives
    // the objects built in a test.
    ReadingProgressServices services(std::string marks)
    {
        // A path converts to std::string without a call only where its native characters are char,
        // as on Linux.
        const std::string config = m_data->path() / "config";
        // A bus that is not connected: no reminder can go anywhere.
        return {&m_platform.clock,
                platform::ShortDateSettings{},
                std::move(marks),
                config + "/pelarin/preferences.ini",
                config + "/autostart/org.pelarin.Pelarin.desktop",
                "/usr/bin/pelarin",
                QDBusConnection(QStringLiteral("no bus"))};
    }

    // Chooses the menu item `text` of the context menu that `open` brings up.
    static void chooseFromMenu(const QString &text, const std::function<void()> &open)
    {
        bool chosen = false;
        // Set before open(), because a menu that runs its own event loop holds open() until it is
        // closed; the timer fires inside that loop. The lambda refers to locals of this function,
        // so open() must not return before it has run.
        QTimer::singleShot(0, [&] {
            // Gives null when no popup is open or the popup is not a menu; `chosen` then stays
            // false and the check at the end fails.
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions())
                if (action->text() == text) {
                    chosen = true;
                    action->trigger();
                }
            // Triggering an action from code doesn't close the menu, so without this open() would
            // not return.
            menu->close();
        });
        open();
        // On failure this returns from the helper only: the test is recorded as failed, but its
        // remaining lines still run.
        QVERIFY2(chosen, qPrintable(text));
    }

private slots:
    void initTestCase()
    {
        platform::TApplication::setTitle(QStringLiteral("Pelarin"));
        platform::TApplication::setStoredPictures(resources::storedPicture);
    }
    void init()
    {
        m_platform.renewConfig();
        m_platform.clock.set(2026, 12, 21);
        m_data = std::make_unique<tests::TempFolder>();
    }

    void pressMarksTheShownDayAndTheButtonSaysSo()
    {
        TForm1 form(m_platform.services());
        ReadingProgress progress(form, services(marksFile()));
        QCOMPARE(form.VerseButton1->toolTip(), QStringLiteral("Not read"));
        QCOMPARE(form.VerseButton1->accessibleDescription(), QStringLiteral("Not read"));
        // Steps back from 21 to 20 December, so that the day marked and the day of marking differ
        // in the file.
        QTest::mouseClick(form.UpButton1, Qt::LeftButton);
        // Copied after the step back, so that growth of the log can come only from the press that
        // follows.
        const fakes::CallLog before = m_platform.log;
        QTest::mouseClick(form.VerseButton1, Qt::LeftButton);
        QCOMPARE(tests::readBytes(marksFile()), "2026-12-20 read on 2026-12-21\n");
        QVERIFY(m_platform.log.size() > before.size()); // the press itself ran
        QCOMPARE(form.VerseButton1->toolTip(), QStringLiteral("Read on 12/21/26"));
        QCOMPARE(form.VerseButton1->accessibleDescription(), QStringLiteral("Read on 12/21/26"));
        // The caption and the window are what they were.
        QCOMPARE(form.VerseButton1->text(), QStringLiteral("James 1-5"));
        QCOMPARE(form.size(), QSize(201, 51));
        // Forward again to 21 December, which has no mark: the description follows the shown day,
        // not the last press.
        QTest::mouseClick(form.DownButton1, Qt::LeftButton);
        QCOMPARE(form.VerseButton1->accessibleDescription(), QStringLiteral("Not read"));
    }

    void menuGoesToTheFirstUnreadDayAndMarks()
    {
        // 3 January is the gap. These lines have no "read on" part, yet they count as read.
        tests::writeBytes(m_data->path() / "read.txt", "2026-01-01\n2026-01-02\n2026-01-04\n");
        TForm1 form(m_platform.services());
        ReadingProgress progress(form, services((m_data->path() / "read.txt").string()));
        const QPoint at = form.VerseButton1->mapToGlobal(QPoint(5, 5));
        const fakes::CallLog before = m_platform.log;
        chooseFromMenu(QStringLiteral("Go to First Unread Day"), [&] { progress.showMenu(at); });
        QCOMPARE(form.DateButton1->text(), QStringLiteral("1/3/26"));
        chooseFromMenu(QStringLiteral("Mark as Read"), [&] { progress.showMenu(at); });
        // With the 3rd now marked, 1 to 4 January are all read, so the search must pass the 4th
        // and stop at the 5th.
        chooseFromMenu(QStringLiteral("Go to First Unread Day"), [&] { progress.showMenu(at); });
        QCOMPARE(form.DateButton1->text(), QStringLiteral("1/5/26"));
        // Marking from the menu starts nothing.
        QCOMPARE(m_platform.log, before);
        // The new line goes in by date, between the 2nd and the 4th, and the undated lines keep
        // their form.
        QCOMPARE(tests::readBytes(m_data->path() / "read.txt"),
                 "2026-01-01\n2026-01-02\n2026-01-03 read on 2026-12-21\n2026-01-04\n");
    }

    void oneProgressWindowThatFollowsTheShownYear()
    {
        tests::writeBytes(m_data->path() / "read.txt", "2025-12-31\n2026-01-01\n");
        TForm1 form(m_platform.services());
        ReadingProgress progress(form, services((m_data->path() / "read.txt").string()));
        progress.openWindow();
        // A QPointer turns null when its object is deleted, which the last check of this test
        // relies on.
        QPointer<ProgressWindow> window = progress.window();
        QVERIFY(window && window->isVisible());
        QVERIFY(!window->parent());
        QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(window->windowTitle(), QStringLiteral("Reading Progress"));
        const auto summary = [&] { return window->findChild<QLabel *>("summary")->text(); };
        // 21 December is day 355, so 354 days lie before it; less the one read, 353 are behind.
        // Today itself is not counted, nor is the mark from 2025.
        QCOMPARE(summary(), QStringLiteral("1 of 365 readings read, 353 behind"));
        auto *days = window->findChild<QTreeWidget *>("days");
        QCOMPARE(days->topLevelItemCount(), 365);
        QCOMPARE(days->currentItem()->text(1), QStringLiteral("1 Peter 1-5"));
        progress.openWindow();
        QCOMPARE(progress.window(), window.data());

        // Space marks the day in focus; Enter shows it in the main window.
        days->setFocus();
        // Rows count from 0, so row 1 is 2 January.
        days->setCurrentItem(days->topLevelItem(1));
        QTest::keyClick(days, Qt::Key_Space);
        QCOMPARE(summary(), QStringLiteral("2 of 365 readings read, 352 behind"));
        QCOMPARE(days->topLevelItem(1)->checkState(2), Qt::Checked);
        QTest::keyClick(days, Qt::Key_Return);
        QCOMPARE(form.DateButton1->text(), QStringLiteral("1/2/26"));
        QCOMPARE(form.VerseButton1->toolTip(), QStringLiteral("Read on 12/21/26"));

        // A year back: the window shows that year, 2025, with its one read day.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(form.UpButton1, Qt::LeftButton);
        // Two steps back from 2 January cross the year's start: 1 January, then 31 December 2025.
        QCOMPARE(form.DateButton1->text(), QStringLiteral("12/31/25"));
        // All of 2025 is past, so 365 less the one read day gives 364.
        QCOMPARE(summary(), QStringLiteral("1 of 365 readings read, 364 behind"));
        // `days` was found before the year changed, so the window must refill the same tree rather
        // than replace it.
        QCOMPARE(days->currentItem()->text(0), QStringLiteral("12/31/25"));

        window->close();
        // The deletion may wait for the event loop, so the check is repeated while events are
        // processed.
        QTRY_VERIFY(!window);
    }

    // The window opens with the shown day in the middle of the list, a row either way.
    void opensWithTheShownDayInTheMiddle()
    {
        // 1 July is day 182 of 365, with plenty of rows on both sides. Near an end of the list,
        // scrolling could not bring the row to the middle.
        m_platform.clock.set(2026, 7, 1);
        TForm1 form(m_platform.services());
        ReadingProgress progress(form, services(marksFile()));
        progress.openWindow();
        auto *days = progress.window()->findChild<QTreeWidget *>("days");
        QCOMPARE(days->currentItem()->text(0), QStringLiteral("7/1/26"));
        // The rectangle is in the viewport's coordinates, as is the middle it is compared with.
        const QRect day = days->visualItemRect(days->currentItem());
        const int middle = days->viewport()->rect().center().y();
        QVERIFY2(
            std::abs(day.center().y() - middle) <= day.height(),
            qPrintable(
                QStringLiteral("row at %1 of %2").arg(day.y()).arg(days->viewport()->height())));
    }

    // A write that fails is told in a message box once in a run, naming the file; the window
    // goes on.
    void aFailedWriteIsToldOnce()
    {
        // A plain file takes the folder's name, so read.txt cannot be created beneath it.
        const std::string folder = (m_data->path() / "pelarin").string();
        tests::writeBytes(folder, "a file where the folder should be");
        QStringList told;
        platform::TApplication::setErrorSink(
            [&](const QString &, const QString &text) { told.append(text); });
        {
            // The inner block ends the form and the progress while the sink is still set, so a
            // late message still has somewhere to go.
            TForm1 form(m_platform.services());
            ReadingProgress progress(form, services(marksFile()));
            // Two failing writes, for 21 and then 22 December, must give a single message.
            QTest::mouseClick(form.VerseButton1, Qt::LeftButton);
            QTest::mouseClick(form.DownButton1, Qt::LeftButton);
            QTest::mouseClick(form.VerseButton1, Qt::LeftButton);
            QTRY_COMPARE(told.size(), 1);
            // Gives a second message time to arrive; without the wait, the next check could pass
            // too early.
            QTest::qWait(50);
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.front().startsWith(
                         QStringLiteral("Unable to write to %1: ").arg(marksFile().c_str())),
                     qPrintable(told.front()));
            // The day must not show as read when its mark was not stored.
            QCOMPARE(form.VerseButton1->accessibleDescription(), QStringLiteral("Not read"));
        }
        // The sink refers to the local `told`, so it has to go before that list does.
        platform::TApplication::setErrorSink({});
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ReadingProgressTest)
#include "ReadingProgressTest.moc"
