// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/reader/ReaderWindow.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TinyModule.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <memory>

using reader::ReaderWindow;

namespace {
// The largest reading within the bound of a GoTo.
const QString LargestReading = QStringLiteral("Psalms 1-150, Isaiah 1-66, Jeremiah 1-52");
} // namespace

class ReaderWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tests::TempFolder> m_home;
    QString m_settings;

    std::unique_ptr<ReaderWindow> openReader()
    {
        auto window = std::make_unique<ReaderWindow>(m_settings);
        window->show();
        return window;
    }

    static QTextBrowser *text(ReaderWindow &window)
    {
        return window.findChild<QTextBrowser *>(QStringLiteral("text"));
    }

    static QString plainText(ReaderWindow &window) { return text(window)->toPlainText(); }

    // Waits until the text view has new text: a passage comes as a document of its own, a
    // message into the one shown.
    template <typename Change>
    static bool changesText(ReaderWindow &window, Change change)
    {
        QTextDocument *before = text(window)->document();
        QSignalSpy changed(before, &QTextDocument::contentsChanged);
        change();
        return QTest::qWaitFor(
            [&] { return text(window)->document() != before || !changed.isEmpty(); }, 20000);
    }

    // Shows `reading` and waits until the library's answer is in the window.
    static bool showAndWait(ReaderWindow &window, const QString &reading, const QString &note = {})
    {
        return changesText(window, [&] { window.showReading(reading, note); });
    }

    // The tiny zText module "Tiny" (abbreviation TINY) with its `file` overwritten by random
    // bytes, or emptied for a data file; gives its folder, ending in a slash.
    QString damagedTinyModule(const QString &file)
    {
        if (!makeTinyModule(m_home->qPath(), QStringLiteral("Tiny"), QStringLiteral("TINY"),
                            {{"Gen 1:1", "In the start."}}, TinyDriver::ZText))
            return {};
        const QString folder = m_home->qPath() + QStringLiteral("/.sword/")
            + tinyModuleData(QStringLiteral("Tiny"), TinyDriver::ZText);
        QFile damaged(folder + file);
        if (!damaged.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        if (file.endsWith(QStringLiteral(".bzs"))) {
            QRandomGenerator random(23);
            QByteArray bytes(480, '\0');
            for (char &byte : bytes)
                byte = static_cast<char>(random.generate());
            damaged.write(bytes);
        }
        return folder;
    }

private slots:
    void init()
    {
        // A home of its own: no modules of the user's but those a test makes, no settings.
        m_home = std::make_unique<tests::TempFolder>();
        ::setenv("HOME", m_home->path().c_str(), 1);
        ::unsetenv("SWORD_PATH");
        m_settings = m_home->qFilePath("reader.ini");
    }

    void showsTheWholePassageFromItsTop_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("range")
            << "Genesis 1-4"
            << "Genesis 1\n1 In the beginning God created the heaven and the earth."
            << "then began men to call upon the name of the LORD.";
        QTest::newRow("one chapter")
            << "Psalms 119"
            << "Psalms 119\n1 Blessed are the undefiled in the way"
            << "176 I have gone astray like a lost sheep; seek thy servant; "
               "for I do not forget thy commandments.";
        QTest::newRow("books of one chapter")
            << "2 John, 3 John, Jude"
            << "2 John\n1 The elder unto the elect lady"
            << "25 To the only wise God our Saviour, be glory and "
               "majesty, dominion and power, both now and ever. Amen.";
        QTest::newRow("whole book") << "Haggai"
                                    << "Haggai 1\n1 In the second year of Darius the king"
                                    << "for I have chosen thee, saith the LORD of hosts.";
        QTest::newRow("name with blanks") << "Song of Songs 5-8"
                                          << "Song of Songs 5\n1 I am come into my garden"
                                          << "upon the mountains of spices.";
    }

    void showsTheWholePassageFromItsTop()
    {
        QFETCH(QString, reading);
        QFETCH(QString, first);
        QFETCH(QString, last);
        auto window = openReader();
        // Another reading first, read down to its end: the next one replaces it, from its top.
        QVERIFY(showAndWait(*window, QStringLiteral("Exodus 1-4")));
        QScrollBar *bar = text(*window)->verticalScrollBar();
        bar->setValue(bar->maximum());

        QVERIFY(showAndWait(*window, reading));

        QCOMPARE(window->windowTitle(), reading + QStringLiteral(" (KJV)"));
        // Pelarin's icon, for the panels.
        QCOMPARE(window->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
        const QString shown = plainText(*window).trimmed();
        QVERIFY2(shown.startsWith(first), qPrintable(shown.left(200)));
        QVERIFY2(shown.endsWith(last), qPrintable(shown.right(200)));
        QVERIFY(!shown.contains(QStringLiteral("Exodus")));
        QCOMPARE(bar->value(), 0);
    }

    void saysSoForWhatIsNoPassage_data()
    {
        QTest::addColumn<QString>("reading");
        // The library itself would show Exodus 1 for it.
        QTest::newRow("past the book's end") << "Genesis 51";
        QTest::newRow("leap day") << "Leap Year";
        QTest::newRow("unknown book") << "Hezekiah 1-2";
        QTest::newRow("empty") << "";
    }

    void saysSoForWhatIsNoPassage()
    {
        QFETCH(QString, reading);
        auto window = openReader();
        QVERIFY(showAndWait(*window, QStringLiteral("Genesis 1-4")));
        QVERIFY(showAndWait(*window, reading));
        QCOMPARE(plainText(*window), QStringLiteral("No passage called \"%1\".").arg(reading));
        QCOMPARE(window->windowTitle(), QGuiApplication::applicationDisplayName());
    }

    void namesThePackageWhenNoModuleIsInstalled()
    {
        QVERIFY(QDir().mkpath(m_home->qFilePath("library/mods.d")));
        ::setenv("SWORD_PATH", m_home->filePath("library").c_str(), 1);
        auto window = openReader();
        QVERIFY(showAndWait(*window, QStringLiteral("Genesis 1-4")));
        QVERIFY2(plainText(*window).contains(QStringLiteral("sword-text-kjv")),
                 qPrintable(plainText(*window)));
        QCOMPARE(plainText(*window), reader::noModuleText());
        // It keeps serving: a module installed meanwhile is found by the next reading.
        ::unsetenv("SWORD_PATH");
        QVERIFY(showAndWait(*window, QStringLiteral("Genesis 1-4")));
        QCOMPARE(window->windowTitle(), QStringLiteral("Genesis 1-4 (KJV)"));
    }

    void showsTheNoteAboveTheText()
    {
        auto window = openReader();
        auto *note = window->findChild<QLabel *>(QStringLiteral("note"));
        QVERIFY(showAndWait(*window, QStringLiteral("Jude"),
                            QStringLiteral("Shown here because no other reader runs.")));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Shown here because no other reader runs."));
        QVERIFY(showAndWait(*window, QStringLiteral("Jude")));
        QVERIFY(!note->isVisible());
    }

    void keepsTheTranslationOverARestart()
    {
        QVERIFY(makeTinyModule(m_home->qPath(), QStringLiteral("Tiny"), QStringLiteral("TINY"),
                               {{"Gen 1:1", "In the start."}}));
        {
            auto window = openReader();
            QVERIFY(showAndWait(*window, QStringLiteral("Genesis 1")));
            QCOMPARE(window->windowTitle(), QStringLiteral("Genesis 1 (KJV)"));
            auto *translation = window->findChild<QComboBox *>(QStringLiteral("translation"));
            QCOMPARE(translation->count(), 2);
            QVERIFY(changesText(*window, [&] {
                translation->setCurrentIndex(translation->findData(QStringLiteral("Tiny")));
            }));
            // The reading on show is read again in the translation chosen.
            QCOMPARE(window->windowTitle(), QStringLiteral("Genesis 1 (TINY)"));
            QCOMPARE(plainText(*window), QStringLiteral("Genesis 1\n1 In the start."));
        }
        auto window = openReader();
        QVERIFY(showAndWait(*window, QStringLiteral("Genesis 1")));
        QCOMPARE(window->windowTitle(), QStringLiteral("Genesis 1 (TINY)"));
    }

    void keepsTheTextSizeAndTheRedWordsOverARestart()
    {
        int size = 0;
        {
            auto window = openReader();
            // Shortcuts answer only in the active window.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            size = text(*window)->font().pointSize();
            QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
            QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
            QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(text(*window)->font().pointSize(), size + 1);
            // Ctrl and the wheel too; the text view's own zoom would not be kept.
            QWidget *viewport = text(*window)->viewport();
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            QCOMPARE(text(*window)->font().pointSize(), size + 2);
            auto *red = window->findChild<QCheckBox *>(QStringLiteral("wordsOfChristInRed"));
            QVERIFY(red->isChecked());
            red->setChecked(false);
        }
        auto window = openReader();
        QCOMPARE(text(*window)->font().pointSize(), size + 2);
        QVERIFY(!window->findChild<QCheckBox *>(QStringLiteral("wordsOfChristInRed"))->isChecked());
    }

    void letsTheTextBeSelectedAndCopied()
    {
        auto window = openReader();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(showAndWait(*window, QStringLiteral("Jude")));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(text(*window), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text(*window), Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(QStringLiteral("Jude\n1 Jude, the servant of Jesus Christ")),
                 qPrintable(copied.left(100)));
        QCOMPARE(copied, plainText(*window));
    }

    void showsADamagedTranslationsReadingInAnother_data()
    {
        QTest::addColumn<QString>("file");
        // Random bytes over the block index froze the reader and took gigabytes.
        QTest::newRow("random block index") << "ot.bzs";
        // An empty data file showed "No passage called".
        QTest::newRow("empty data") << "ot.bzz";
    }

    void showsADamagedTranslationsReadingInAnother()
    {
        QFETCH(QString, file);
        const QString folder = damagedTinyModule(file);
        QSettings(m_settings, QSettings::IniFormat)
            .setValue(QStringLiteral("Reader/Translation"), QStringLiteral("Tiny"));
        auto window = openReader();
        QVERIFY(showAndWait(*window, QStringLiteral("Genesis 1")));
        QCOMPARE(window->windowTitle(), QStringLiteral("Genesis 1 (KJV)"));
        QVERIFY(plainText(*window).startsWith(QStringLiteral("Genesis 1\n1 In the beginning")));
        auto *note = window->findChild<QLabel *>(QStringLiteral("note"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(),
                 reader::damagedText(QStringLiteral("TINY"), folder + file)
                     + QStringLiteral(" Shown in KJV meanwhile."));
        // The choice stays, for the module installed again.
        QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("translation"))->currentData(),
                 QStringLiteral("Tiny"));
    }

    void saysSoWhenTheOnlyTranslationIsDamaged()
    {
        // Only the tiny module: the library looks in the home's folder alone.
        const QString folder = damagedTinyModule(QStringLiteral("ot.bzs"));
        ::setenv("SWORD_PATH", m_home->filePath(".sword").c_str(), 1);
        ::setenv("HOME", "/nonexistent", 1);
        auto window = openReader();
        QVERIFY(showAndWait(*window, QStringLiteral("Genesis 1")));
        QCOMPARE(plainText(*window),
                 reader::damagedText(QStringLiteral("TINY"), folder + QStringLiteral("ot.bzs")));
        QCOMPARE(window->windowTitle(), QGuiApplication::applicationDisplayName());
    }

    void theNewestReadingWins()
    {
        auto window = openReader();
        QVERIFY(showAndWait(*window, QStringLiteral("Jude")));
        QStringList titles;
        connect(window.get(), &QWidget::windowTitleChanged, this,
                [&titles](const QString &title) { titles.append(title); });
        // The first is still read when the second comes, which replaces it.
        window->showReading(LargestReading);
        window->showReading(QStringLiteral("Obadiah"));
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Obadiah (KJV)"), 20000);
        // Whatever was read of the first went before the second's answer.
        QCOMPARE(titles, QStringList{QStringLiteral("Obadiah (KJV)")});
        QVERIFY(plainText(*window).startsWith(QStringLiteral("Obadiah\n1 The vision")));
    }

    void keepsAnsweringWhileALargeReadingIsRead()
    {
        auto window = openReader();
        QVERIFY(showAndWait(*window, QStringLiteral("Jude")));
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longestGap = 0;
        int ticks = 0;
        QTimer tick;
        tick.setInterval(5);
        connect(&tick, &QTimer::timeout, this, [&] {
            ++ticks;
            longestGap = std::max(longestGap, clock.elapsed() - last);
            last = clock.elapsed();
        });
        clock.start();
        tick.start();
        // Reading and making the passage took the window seconds here when it did it itself.
        window->showReading(LargestReading);
        longestGap = clock.elapsed();
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), LargestReading + QStringLiteral(" (KJV)"),
                                  30000);
        qInfo() << "longest gap" << longestGap << "ms of" << clock.elapsed() << "ms," << ticks
                << "ticks";
        QVERIFY(ticks > 0);
        QVERIFY2(longestGap < 50, qPrintable(QString::number(longestGap)));
    }

    void scrollsWithPageAndHomeEndKeys()
    {
        auto window = openReader();
        QVERIFY(showAndWait(*window, QStringLiteral("Psalms 119")));
        QTextBrowser *view = text(*window);
        QScrollBar *bar = view->verticalScrollBar();
        QVERIFY(bar->maximum() > bar->pageStep());
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(bar->value(), bar->pageStep());
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
    }
};

QTEST_MAIN(ReaderWindowTest)
#include "ReaderWindowTest.moc"
