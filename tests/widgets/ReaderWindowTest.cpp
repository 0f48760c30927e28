// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/reader/ReaderWindow.h"
#include "bible-programs/reader/ReaderSettings.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TinyModule.h"
#include "tests/unit/profile/Unwritable.h"
#include "tests/widgets/ReaderDriver.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

using reader::ReaderWindow;
using readerdriver::changesText;
using readerdriver::plainText;
using readerdriver::showAndWait;
using readerdriver::text;

namespace {

// Whatever the program writes to standard error while the object lives goes to a file, which
// text() gives.
class StandardError {
public:
    StandardError()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd =
            ::open(m_file.filePath("stderr").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardError() { restore(); }
    StandardError(const StandardError &) = delete;
    StandardError &operator=(const StandardError &) = delete;

    // What was written so far.
    QString peek() const
    {
        return QString::fromStdString(tests::readBytes(m_file.path() / "stderr"));
    }
    // What was written, once standard error is back in its place.
    QString text()
    {
        restore();
        return peek();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    tests::TempFolder m_file;
    int m_saved = -1;
};

// Watches a FIFO: when something still waits in opening it for reading once `limit` has
// passed, opens it for writing, which ends that wait, so that a reader that blocks fails the
// test instead of hanging it.
class FifoWatch {
public:
    FifoWatch(const std::string &path, std::chrono::milliseconds limit)
        : m_thread([this, path, limit] {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_for(lock, limit, [this] { return m_stopped; }))
                return;
            m_blocked = true;
            while (!m_wake.wait_for(lock, std::chrono::milliseconds(50),
                                    [this] { return m_stopped; })) {
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
        })
    {
    }
    ~FifoWatch() { blocked(); }

    // Stops watching. True when something waited past the limit.
    bool blocked()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_blocked;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    bool m_blocked = false;
    std::thread m_thread;
};

// Makes the folder `path` refuse writes for the object's life, root's writes too.
class UnwritableFolder {
public:
    explicit UnwritableFolder(std::string path)
        : m_path(std::move(path))
        , m_made(makeUnwritable(m_path, std::filesystem::perms(0500)))
    {
    }
    ~UnwritableFolder()
    {
        setImmutable(m_path, false);
        std::filesystem::permissions(m_path, std::filesystem::perms(0700));
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    bool made() const { return m_made; }
    // What the system says to a write into it.
    static QString reason()
    {
        return runningAsRoot() ? QStringLiteral("Operation not permitted")
                               : QStringLiteral("Permission denied");
    }

private:
    std::string m_path;
    bool m_made;
};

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

    static QCheckBox *red(ReaderWindow &window)
    {
        return window.findChild<QCheckBox *>(QStringLiteral("wordsOfChristInRed"));
    }

    static QLabel *settingsNote(ReaderWindow &window)
    {
        return window.findChild<QLabel *>(QStringLiteral("settingsNote"));
    }

    // The line on standard error for a failed write of the settings.
    QString unableToWrite(const QString &reason) const
    {
        return QStringLiteral("reader_window_tests: Unable to write to %1: %2\n")
            .arg(m_settings, reason);
    }
    // The line below the text for the same.
    QString couldNotSave(const QString &reason) const
    {
        return QStringLiteral("Settings could not be saved in %1: %2.").arg(m_settings, reason);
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
        m_home = readerdriver::freshHome();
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
        QCOMPARE(window->windowTitle(), reader::readerName());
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
        // No empty line waits hidden for a note, where a screen reader would meet it.
        QVERIFY(!window->findChild<QLabel *>(QStringLiteral("note")));
        QVERIFY(showAndWait(*window, QStringLiteral("Jude"),
                            QStringLiteral("Shown here because no other reader runs.")));
        auto *note = window->findChild<QLabel *>(QStringLiteral("note"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Shown here because no other reader runs."));
        QVERIFY(showAndWait(*window, QStringLiteral("Jude")));
        QVERIFY(!window->findChild<QLabel *>(QStringLiteral("note")));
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

    void readsTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("textSize");
        QTest::addColumn<bool>("wordsOfChristInRed");
        QTest::newRow("no file") << QByteArray() << 12 << true;
        QTest::newRow("as written")
            << QByteArray("[Reader]\nTextSize=20\nWordsOfChristInRed=false\n") << 20 << false;
        // A value that was no number read as 0, and became 6.
        QTest::newRow("size with a foreign byte") << QByteArray("[Reader]\nTextSize=2\xff"
                                                                "0\n")
                                                  << 12 << true;
        QTest::newRow("size with a unit") << QByteArray("[Reader]\nTextSize=14pt\n") << 12 << true;
        QTest::newRow("empty size") << QByteArray("[Reader]\nTextSize=\n") << 12 << true;
        QTest::newRow("size too small") << QByteArray("[Reader]\nTextSize=2\n") << 6 << true;
        QTest::newRow("size too large") << QByteArray("[Reader]\nTextSize=100\n") << 48 << true;
        // The words of Christ read as the earlier files were read: false, 0 and empty are off.
        QTest::newRow("FALSE") << QByteArray("[Reader]\nWordsOfChristInRed=FALSE\n") << 12 << false;
        QTest::newRow("zero") << QByteArray("[Reader]\nWordsOfChristInRed=0\n") << 12 << false;
        QTest::newRow("empty red") << QByteArray("[Reader]\nWordsOfChristInRed=\n") << 12 << false;
        QTest::newRow("other word")
            << QByteArray("[Reader]\nWordsOfChristInRed=no\n") << 12 << true;
        QTest::newRow("another section")
            << QByteArray("[Other]\nTextSize=20\nWordsOfChristInRed=false\n") << 12 << true;
    }

    void readsTheSettingsFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, textSize);
        QFETCH(bool, wordsOfChristInRed);
        if (!file.isNull())
            tests::writeBytes(m_settings.toStdString(), file.toStdString());
        auto window = openReader();
        QCOMPARE(text(*window)->font().pointSize(), textSize);
        QCOMPARE(red(*window)->isChecked(), wordsOfChristInRed);
    }

    // A file that the reader's earlier settings code wrote reads the same.
    void readsTheFilesWrittenBefore()
    {
        QVERIFY(makeTinyModule(m_home->qPath(), QStringLiteral("Tiny"), QStringLiteral("TINY"),
                               {{"Gen 1:1", "In the start."}}));
        {
            QSettings earlier(m_settings, QSettings::IniFormat);
            earlier.setValue(QStringLiteral("Reader/Translation"), QStringLiteral("Tiny"));
            earlier.setValue(QStringLiteral("Reader/TextSize"), 20);
            earlier.setValue(QStringLiteral("Reader/WordsOfChristInRed"), false);
        }
        auto window = openReader();
        QCOMPARE(text(*window)->font().pointSize(), 20);
        QVERIFY(!red(*window)->isChecked());
        QVERIFY(showAndWait(*window, QStringLiteral("Genesis 1")));
        QCOMPARE(window->windowTitle(), QStringLiteral("Genesis 1 (TINY)"));
    }

    // A change rewrites only its own value: comments, other sections and bytes that are no
    // UTF-8 stay (they were dropped, and the bytes turned into U+FFFD).
    void keepsTheRestOfTheFile()
    {
        const std::string before = "; the reader's own\r\n[Other]\r\nName=caf\xe9 \xff\r\n\r\n"
                                   "[Reader]\r\n# bigger\r\nTextSize=14\r\n";
        tests::writeBytes(m_settings.toStdString(), before);
        {
            auto window = openReader();
            QCOMPARE(text(*window)->font().pointSize(), 14);
            red(*window)->setChecked(false);
        }
        QCOMPARE(tests::readBytes(m_settings.toStdString()),
                 before + "WordsOfChristInRed=false\r\n");
    }

    // Closed on Wayland, the reader wrote the screen's corner that Qt reports there as its
    // place, and the next X11 run opened it there. Its size alone is written, and read back
    // with or without a place.
    void keepsTheSizeWhereThePlaceIsUnknown()
    {
        tests::writeBytes(m_settings.toStdString(),
                          "[Reader]\nLeft=300\nTop=200\nWidth=500\nHeight=400\n");
        {
            reader::ReaderSettings settings(m_settings, {});
            settings.setWindowSize(QSize(420, 330));
            QCOMPARE(settings.windowPlace(), QRect(300, 200, 420, 330));
        }
        QCOMPARE(tests::readBytes(m_settings.toStdString()),
                 "[Reader]\nLeft=300\nTop=200\nWidth=420\nHeight=330\n");

        tests::writeBytes(m_settings.toStdString(), "[Reader]\nWidth=420\nHeight=330\n");
        auto window = openReader();
        QCOMPARE(window->size(), QSize(420, 330));
    }

    // A FIFO in the file's place blocked the reader in opening it, before it served.
    void aFifoInPlaceDoesNotBlock()
    {
        const std::string fifo = m_settings.toStdString();
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        StandardError error;
        FifoWatch watch(fifo, std::chrono::seconds(3));
        auto window = openReader();
        QCOMPARE(text(*window)->font().pointSize(), 12);
        QVERIFY(showAndWait(*window, QStringLiteral("Jude")));
        QCOMPARE(window->windowTitle(), QStringLiteral("Jude (KJV)"));
        red(*window)->setChecked(false);
        QTRY_VERIFY(settingsNote(*window));
        QVERIFY(settingsNote(*window)->isVisible());
        QVERIFY2(!watch.blocked(), "the reader waited in opening the FIFO");
        QCOMPARE(settingsNote(*window)->text(), couldNotSave(QStringLiteral("not a regular file")));
        QCOMPARE(error.text(), unableToWrite(QStringLiteral("not a regular file")));
        QVERIFY(std::filesystem::is_fifo(fifo));
    }

    // A change that cannot be saved was lost without a word.
    void saysOnceThatAChangeCannotBeSaved()
    {
        const std::string folder = m_home->folder("ro").string();
        m_settings = m_home->qFilePath("ro/reader.ini");
        tests::writeBytes(m_settings.toStdString(), "[Reader]\nTextSize=14\n");
        const UnwritableFolder unwritable(folder);
        if (!unwritable.made())
            QSKIP("root, and the file system has no immutable flag");
        StandardError error;
        auto window = openReader();
        QVERIFY(
            showAndWait(*window, QStringLiteral("Jude"), QStringLiteral("A note of the reading.")));
        red(*window)->setChecked(false);
        QTRY_VERIFY(settingsNote(*window));
        QVERIFY(settingsNote(*window)->isVisible());
        QCOMPARE(settingsNote(*window)->text(), couldNotSave(UnwritableFolder::reason()));
        // The reading and its note stay as they were.
        QCOMPARE(window->windowTitle(), QStringLiteral("Jude (KJV)"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("note"))->text(),
                 QStringLiteral("A note of the reading."));
        // The change holds for the run.
        QVERIFY(!red(*window)->isChecked());
        window.reset();
        QCOMPARE(error.text(), unableToWrite(UnwritableFolder::reason()));
        QCOMPARE(tests::readBytes(m_settings.toStdString()), "[Reader]\nTextSize=14\n");
    }

    // Every failed write goes to standard error; the window hears of the first only.
    void handsOnTheFirstFailureOnly()
    {
        m_settings = m_home->qFilePath("folder.ini");
        QVERIFY(QDir().mkpath(m_settings));
        StandardError error;
        QStringList told;
        {
            reader::ReaderSettings settings(m_settings,
                                            [&told](const QString &line) { told.append(line); });
            settings.setWordsOfChristInRed(false);
            QTRY_COMPARE(told.size(), 1);
            settings.setTextSize(20);
            settings.setTranslation(QStringLiteral("Tiny"));
            // Each failure is handed on before the next write: once the third is on standard
            // error, the second has been handed on.
            QTRY_COMPARE(error.peek().count(QLatin1Char('\n')), 3);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(settings.textSize(), 20);
        }
        QCOMPARE(told, QStringList{couldNotSave(QStringLiteral("Is a directory"))});
        QCOMPARE(error.text(), unableToWrite(QStringLiteral("Is a directory")).repeated(3));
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
        QCOMPARE(copied, plainText(*window) + QStringLiteral(" (Jude 1-25, KJV)"));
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
        QCOMPARE(window->windowTitle(), reader::readerName());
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

    void showsThePassageAsOneDocumentWould_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<bool>("wordsOfChristInRed");
        // Put on show a piece at a time: each piece's first block keeps its own format (a
        // chapter's heading lost its heading format to the block before it).
        QTest::newRow("largest") << LargestReading << true;
        QTest::newRow("psalm titles, one chapter") << QStringLiteral("Psalms 119") << true;
        QTest::newRow("book of one chapter") << QStringLiteral("Obadiah") << true;
        QTest::newRow("red letters") << QStringLiteral("Matthew 5-7") << true;
        QTest::newRow("no red letters") << QStringLiteral("Matthew 5-7") << false;
    }

    void showsThePassageAsOneDocumentWould()
    {
        QFETCH(QString, reading);
        QFETCH(bool, wordsOfChristInRed);
        auto window = openReader();
        if (!wordsOfChristInRed) {
            red(*window)->setChecked(false);
        }
        QVERIFY(showAndWait(*window, reading));
        reader::BibleLibrary bible;
        const auto verses =
            bible.passage(bible.choose({})->module, *reading::chapterSpans(reading.toStdString()),
                          {wordsOfChristInRed});
        QVERIFY(verses && !verses->empty());
        QTextDocument whole;
        whole.setDefaultStyleSheet(reader::passageStyleSheet());
        whole.setDefaultFont(text(*window)->font());
        whole.setHtml(reader::passageHtml(*verses));
        QTextDocument *shown = text(*window)->document();
        QCOMPARE(shown->blockCount(), whole.blockCount());
        QCOMPARE(shown->toPlainText(), whole.toPlainText());
        QCOMPARE(shown->toHtml(), whole.toHtml());
        QCOMPARE(text(*window)->verticalScrollBar()->value(), 0);
    }

    void keepsAnsweringWhileALargeReadingIsRead_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("lastWords");
        // Reading and making the passage took the window seconds here when it did it itself;
        // the view's own layout of the whole document then took steps of 45 to 65 ms.
        QTest::newRow("largest") << LargestReading << QStringLiteral("all the days of his life.");
        QTest::newRow("longest chapter")
            << QStringLiteral("Psalms 119") << QStringLiteral("I do not forget thy commandments.");
    }

    void keepsAnsweringWhileALargeReadingIsRead()
    {
        QFETCH(QString, reading);
        QFETCH(QString, lastWords);
        auto window = openReader();
        QVERIFY(showAndWait(*window, QStringLiteral("Jude")));
        // Until the passage is in the view to its last verse, and laid out.
        const auto shown = [&] {
            const QTextBlock last = text(*window)->document()->lastBlock();
            return window->windowTitle() == reading + QStringLiteral(" (KJV)")
                && last.text().trimmed().endsWith(lastWords) && last.layout()
                && last.layout()->lineCount() > 0;
        };
        // The event loop alone runs meanwhile (QTest's waits rest between their turns).
        QEventLoop loop;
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
            if (shown())
                loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        clock.start();
        tick.start();
        window->showReading(reading);
        longestGap = clock.elapsed();
        loop.exec();
        qInfo() << reading << "longest gap" << longestGap << "ms of" << clock.elapsed() << "ms,"
                << ticks << "ticks";
        QVERIFY2(shown(), qPrintable(text(*window)->document()->lastBlock().text()));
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
