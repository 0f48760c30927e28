// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "tests/support/TestPlatform.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TLabel.h"
#include "resources/Pictures.h"

#include <QFile>
#include <QFontInfo>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Drives the about dialog as a user would and checks its layout, pictures, modal result and place
// on the screen. For each test function and data row, init builds a fresh main form and dialog and
// points the global AboutBox at the dialog, and cleanup takes them down in reverse order.
// showModal blocks its caller, so whileShown queues the test's step beforehand, lets it run inside
// the dialog's event loop and hands back the modal result.
class AboutBoxTest : public QObject {
    Q_OBJECT

private:
    // Declared before the two windows and so destroyed after them; the form is built on its
    // services.
    TestPlatform m_platform;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<TAboutBox> m_about;

    // Runs `step` once the modal dialog is up, then returns the dialog's modal result.
    int whileShown(const std::function<void()> &step)
    {
        // Queued before showModal blocks, and run by the event loop that showModal keeps going.
        // The lambda can refer to this frame, which lasts until showModal returns.
        QTimer::singleShot(0, this, [&] {
            // Whatever the step does, a failed check must not leave the dialog up for good.
            struct CloseAfter {
                ~CloseAfter()
                {
                    if (AboutBox->isVisible())
                        AboutBox->close();
                }
            } closeAfter;
            QTRY_VERIFY(AboutBox->isVisible());
            step();
        });
        return AboutBox->showModal();
    }

private slots:
    void initTestCase()
    {
        // Runs once, ahead of the first init, so the title and the picture source are in place
        // before a form is built.
        platform::TApplication::setTitle(QStringLiteral("Pelarin"));
        platform::TApplication::setStoredPictures(resources::storedPicture);
    }

    void init()
    {
        m_platform.renewConfig();
        m_form = std::make_unique<TForm1>(m_platform.services());
        m_about = std::make_unique<TAboutBox>();
        AboutBox = m_about.get();
        // The main window has to be on the screen first: firstShowingCentresThenKeepsThePlace
        // reads the size of its frame, which a window manager adds only to a shown window.
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void cleanup()
    {
        m_about.reset();
        AboutBox = nullptr;
        m_form.reset();
    }

    void builtHiddenWithItsLayout()
    {
        QVERIFY(!AboutBox->isVisible());
        QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
        QCOMPARE(AboutBox->size(), QSize(280, 258));
        QCOMPARE(AboutBox->OKButton->geometry(), QRect(103, 226, 77, 27));
        QCOMPARE(AboutBox->OKButton->text(), QStringLiteral("OK"));
        QCOMPARE(AboutBox->ProductName->text(),
                 QStringLiteral("Pelarin Reference           for QuickVerse"));
        QCOMPARE(AboutBox->Version->text(), QStringLiteral("Version 2.0"));
    }

    // The labels size to their text in the dialog's font when it is shown: 13-pixel lines, the
    // product name breaking before "for", the note on four lines, the one-line labels within
    // their room.
    void labelsWrapAsLaidOut()
    {
        // This step leaves the dialog open, and whileShown closes it. A failed check returns from
        // the lambda alone.
        whileShown([] {
            const QFont font = AboutBox->ProductName->font();
            QCOMPARE(font.pixelSize(), 11);
            QVERIFY(QFontInfo(font).bold());
            // QFontInfo tells the font really in use, QFont only the one asked for, so a missing
            // font fails here and not as a puzzling width below.
            QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
            const QFontMetrics metrics(font);
            QCOMPARE(metrics.height(), 13);
            QCOMPARE(AboutBox->ProductName->height(), 26);
            QVERIFY(metrics.horizontalAdvance(QStringLiteral("Pelarin Reference")) <= 157);
            QVERIFY(metrics.horizontalAdvance(QStringLiteral("Pelarin Reference           for"))
                    > 157);
            QCOMPARE(AboutBox->Comments->height(), 52);
            QCOMPARE(AboutBox->Version->height(), 13);
            // Sized to their text, the one-line labels stay inside the panel's bevels.
            for (QWidget *label : {static_cast<QWidget *>(AboutBox->Version),
                                   static_cast<QWidget *>(AboutBox->Copyright)})
                QVERIFY2(label->geometry().right() < AboutBox->Panel1->width() - 2,
                         qPrintable(label->objectName()));
        });
    }

    // Every picture the two layouts name is there at its own size, and reading them loaded no
    // image format plugin.
    void picturesAreCompiledIn()
    {
        const auto iconSizes = [](const QWidget *window) {
            return window->windowIcon().availableSizes();
        };
        QCOMPARE(iconSizes(m_form.get()), QList<QSize>{QSize(32, 32)});
        QCOMPARE(iconSizes(AboutBox), QList<QSize>{QSize(32, 32)});
        QCOMPARE(m_form->AboutButton1->glyph().size(), QSize(28, 28));
        QCOMPARE(m_form->UpButton1->glyph().size(), QSize(13, 13));
        QCOMPARE(m_form->DownButton1->glyph().size(), QSize(13, 13));
        QCOMPARE(AboutBox->OKButton->glyph().size(), QSize(18, 18));
        QCOMPARE(AboutBox->ProgramIcon->pixmap().size(), QSize(28, 28));
        QCOMPARE(AboutBox->Image1->pixmap().size(), QSize(246, 31));
        // The kernel lists the process's mapped libraries here by path, and Qt keeps its image
        // format plugins in a directory named imageformats.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY2(!maps.readAll().contains("/imageformats/"), "an image plugin is loaded");
    }

    void okClosesWithOk_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("enter") << true;
    }

    void okClosesWithOk()
    {
        QFETCH(bool, byKeyboard);
        const int result = whileShown([&] {
            QCOMPARE(AboutBox->focusWidget(), AboutBox->OKButton);
            // The key goes to the dialog and not to the button, so this row also covers how the
            // dialog passes Enter on.
            if (byKeyboard)
                QTest::keyClick(AboutBox, Qt::Key_Return);
            else
                QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
        });
        QCOMPARE(result, platform::mrOk);
        QVERIFY(!AboutBox->isVisible());
    }

    void closingFromTheFrameCancels()
    {
        const int result = whileShown([] { AboutBox->close(); });
        QCOMPARE(result, platform::mrCancel);
        QVERIFY(!AboutBox->isVisible());
    }

    void mainWindowTakesNoInputWhileOpen()
    {
        const QString before = m_form->DateButton1->text();
        whileShown([&] {
            QVERIFY(QApplication::activeModalWidget() == AboutBox);
            // Through the window system, where a modal dialog blocks the other windows.
            QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {},
                              m_form->DownButton1->mapTo(m_form.get(), QPoint(9, 8)));
            QCOMPARE(m_form->DateButton1->text(), before);
            QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
        });
        // The same arrow works again once the dialog is gone and steps one day on, which shows
        // that the blocked click was aimed at a live button.
        QTest::mouseClick(m_form->DownButton1, Qt::LeftButton);
        QCOMPARE(m_form->DateButton1->text(), QStringLiteral("12/22/26"));
    }

    void firstShowingCentresThenKeepsThePlace()
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        whileShown([&] {
            // pos() is the corner of the frame, so the size to centre must include one. The main
            // window's frame, its frameGeometry less its size, stands in for the dialog's.
            const QPoint expected = platform::centredPosition(
                screen, AboutBox->size() + (m_form->frameGeometry().size() - m_form->size()));
            QCOMPARE(AboutBox->pos(), expected);
            AboutBox->move(40, 30);
            QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
        });
        // The same dialog object is shown again: the place it was moved to must win over centring.
        whileShown([] {
            QCOMPARE(AboutBox->pos(), QPoint(40, 30));
            AboutBox->close();
        });
    }

    void centringClampsOnASmallScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("position");
        // Half of the room left over: (1024 - 282) / 2 = 371 and (768 - 278) / 2 = 245. In the
        // next row 743 / 2 and 491 / 2 lose their halves. A screen 200 wide would give -41, which
        // becomes 0, while the height still gives 245.
        QTest::newRow("large screen") << QSize(1024, 768) << QPoint(371, 245);
        QTest::newRow("odd sizes round down") << QSize(1025, 769) << QPoint(371, 245);
        QTest::newRow("narrower than the dialog") << QSize(200, 768) << QPoint(0, 245);
        QTest::newRow("lower than the dialog") << QSize(1024, 240) << QPoint(371, 0);
    }

    void centringClampsOnASmallScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, position);
        QCOMPARE(platform::centredPosition(screen, QSize(282, 278)), position);
    }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
