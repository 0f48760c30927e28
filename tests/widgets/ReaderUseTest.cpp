// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
// The reader as a person uses it: where the keys go, the Go to field and the chapter steps,
// Copy, and the window's place on the screen.
#include "bible-programs/reader/ReaderWindow.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TinyModule.h"
#include "tests/widgets/ReaderDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

using reader::ReaderWindow;
using namespace readerdriver;

// Drives a shown and active window with keys, clicks and wheel events, then checks its title,
// text, focus, scroll position, clipboard or geometry. The tests own their windows as locals,
// while init() renews the home and settings path, so one test can open the reader twice over the
// same settings. Focus checks need an active window, so a test starts with openActiveReader().
// Changes of text go through showAndWait(), typeIntoGoTo() or changesTextWholly(), which return
// once the whole answer is in the window.
class ReaderUseTest : public QObject {
    Q_OBJECT

private:
    // Stays until the next init() replaces it, so it outlives the windows that a test opens.
    std::unique_ptr<tests::TempFolder> m_home;
    // Shared by the windows of one test, so a second one starts from what the first has saved.
    QString m_settings;

    // The caller owns the window. Null means that it did not become active in time, so callers
    // check the result before they use it.
    std::unique_ptr<ReaderWindow> openActiveReader()
    {
        auto window = std::make_unique<ReaderWindow>(m_settings);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        return window;
    }

    static QLineEdit *goToField(ReaderWindow &window)
    {
        return window.findChild<QLineEdit *>(QStringLiteral("goTo"));
    }

    // The keys are sent inside the change, so the wait is already watching when Return asks for
    // the passage, and an answer that comes at once is not missed.
    static bool typeIntoGoTo(ReaderWindow &window, const QString &typed)
    {
        return changesTextWholly(window, [&] {
            QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
            QTest::keyClicks(goToField(window), typed);
            QTest::keyClick(goToField(window), Qt::Key_Return);
        });
    }

private slots:
    // Runs before each data row too, so no row starts with the window place or other settings of
    // the row before.
    void init()
    {
        m_home = freshHome();
        m_settings = m_home->qFilePath("reader.ini");
    }

    void saysSoWhenNoReadingHasCome()
    {
        auto window = openActiveReader();
        QVERIFY(window);
        // Polled, since the text need not be there as soon as the window is active.
        QTRY_COMPARE(plainText(*window), reader::noReadingText());
        QCOMPARE(window->windowTitle(), reader::readerName());
        // Where a passage can be typed.
        QCOMPARE(window->focusWidget(), goToField(*window));
    }

    // After a reading, the keys read on: they go to the text and scroll it, whatever had them
    // before, and never change the translation.
    void aReadingTakesTheKeysToItsText()
    {
        // A second translation, put in the home before the window opens. With only one in the box,
        // no key could change it and the checks below would show nothing.
        QVERIFY(makeTinyModule(m_home->qPath(), QStringLiteral("Tiny"), QStringLiteral("TINY"),
                               {{"Gen 1:1", "In the start."}}));
        auto window = openActiveReader();
        QVERIFY(window);
        auto *translation = window->findChild<QComboBox *>(QStringLiteral("translation"));
        QVERIFY(showAndWait(*window, QStringLiteral("Psalms 119")));
        QCOMPARE(translation->count(), 2);
        translation->setFocus();
        // The same passage again, now with the focus on the box: the reading must take the keys
        // back even when its text is the one already shown.
        QVERIFY(showAndWait(*window, QStringLiteral("Psalms 119")));
        QCOMPARE(window->focusWidget(), text(*window));

        QScrollBar *bar = text(*window)->verticalScrollBar();
        QTest::keyClick(text(*window), Qt::Key_Down);
        // The reading starts at the top, so one Down leaves the bar at exactly one single step.
        QCOMPARE(bar->value(), bar->singleStep());
        QTest::keyClick(text(*window), Qt::Key_Space);
        QCOMPARE(bar->value(), bar->singleStep() + bar->pageStep());
        QTest::keyClick(text(*window), Qt::Key_Up);
        // Down and Up cancel out, which leaves the one page that Space moved.
        QCOMPARE(bar->value(), bar->pageStep());

        // The closed box keeps its item under the keys and the wheel.
        const int chosen = translation->currentIndex();
        translation->setFocus();
        // A plain closed combo box moves with the arrows, Home, End and the page keys, and picks
        // an item by its first letter, hence Key_T.
        for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_End, Qt::Key_Home, Qt::Key_T})
            QTest::keyClick(translation, key);
        // 120 is one notch of a common wheel. The minus sign turns it towards the user.
        for (int delta : {-120, 120}) {
            QWheelEvent wheel(QPointF(5, 5), translation->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            // sendEvent() delivers at once, so the index can be read straight after the loop.
            QApplication::sendEvent(translation, &wheel);
        }
        QCOMPARE(translation->currentIndex(), chosen);
        QCOMPARE(window->windowTitle(), QStringLiteral("Psalms 119 (KJV)"));

        // A screen reader hears the box's name and, as its value, the translation.
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(translation);
        QVERIFY(box);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Translation"));
        QCOMPARE(box->text(QAccessible::Value), translation->currentText());
        QCOMPARE(box->childCount(), 1);
    }

    // "begins" runs over the first line break, so it checks the heading and the start of the first
    // verse together.
    void goesToATypedPassage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("begins");
        QTest::newRow("chapter") << "John 3"
                                 << "John 3 (KJV)"
                                 << "John 3\n1 There was a man";
        // The title carries the verse range and the book's full name, while the heading stays that
        // of the chapter. The text starts at verse 90, not at 1.
        QTest::newRow("verses") << "Ps 119:90-176"
                                << "Psalms 119:90-176 (KJV)"
                                << "Psalms 119\n90 Thy faithfulness is unto all generations";
        QTest::newRow("abbreviated book") << "1 Cor 13"
                                          << "1 Corinthians 13 (KJV)"
                                          << "1 Corinthians 13\n1 Though I speak";
        QTest::newRow("as the schedule writes it") << "Genesis 1-4"
                                                   << "Genesis 1-4 (KJV)"
                                                   << "Genesis 1\n1 In the beginning";
        // In a book of one chapter the number is a verse, not a chapter, and the book may be typed
        // in small letters.
        QTest::newRow("verse of a book of one chapter")
            << "jude 3"
            << "Jude 3 (KJV)"
            << "Jude\n3 Beloved, when I gave all diligence";
    }

    void goesToATypedPassage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, begins);
        auto window = openActiveReader();
        QVERIFY(window);
        // Something must be on show first, so that the typed passage is seen to replace it.
        QVERIFY(showAndWait(*window, QStringLiteral("Obadiah")));
        QVERIFY(typeIntoGoTo(*window, typed));
        QCOMPARE(window->windowTitle(), title);
        // A failure prints the first 80 characters, not the whole passage.
        QVERIFY2(plainText(*window).startsWith(begins), qPrintable(plainText(*window).left(80)));
        // Read on from the top, with the keys.
        QCOMPARE(text(*window)->verticalScrollBar()->value(), 0);
        QCOMPARE(window->focusWidget(), text(*window));
        // A reading from Pelarin still replaces it.
        QVERIFY(showAndWait(*window, QStringLiteral("Jude")));
        QCOMPARE(window->windowTitle(), QStringLiteral("Jude (KJV)"));
    }

    void saysSoForATypedPassageThatIsNone()
    {
        auto window = openActiveReader();
        QVERIFY(window);
        // Genesis has 50 chapters, so this has the form of a passage but names none. The wait
        // still ends, because a message changes the document that is shown.
        QVERIFY(typeIntoGoTo(*window, QStringLiteral("Genesis 51")));
        QCOMPARE(plainText(*window), reader::noPassageText(QStringLiteral("Genesis 51")));
        QCOMPARE(window->windowTitle(), reader::readerName());
        // Ready to be typed again.
        QCOMPARE(window->focusWidget(), goToField(*window));
        // The whole entry is selected, so the next key typed replaces it.
        QCOMPARE(goToField(*window)->selectedText(), QStringLiteral("Genesis 51"));
    }

    // A step leaves from the edge of the range that faces its way: on from Genesis 1-4 comes 5,
    // after the last chapter, and back from Genesis 2-4 comes 1, before the first.
    void stepsByChapters_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("title");
        QTest::newRow("on from a reading") << "Genesis 1-4" << +1 << "Genesis 5 (KJV)";
        QTest::newRow("back from a reading") << "Genesis 2-4" << -1 << "Genesis 1 (KJV)";
        QTest::newRow("into the next book") << "Malachi 3-4" << +1 << "Matthew 1 (KJV)";
        // The chapter before Revelation 1 is the whole of Jude, titled without a chapter number.
        QTest::newRow("back into a book of one chapter") << "Revelation 1-3" << -1 << "Jude (KJV)";
    }

    // Steps once by key and checks the exact title, then steps the opposite way by button.
    void stepsByChapters()
    {
        QFETCH(QString, reading);
        QFETCH(int, step);
        QFETCH(QString, title);
        auto window = openActiveReader();
        QVERIFY(window);
        QVERIFY(showAndWait(*window, reading));
        const Qt::Key key = step < 0 ? Qt::Key_Left : Qt::Key_Right;
        QVERIFY(changesTextWholly(*window,
                                  [&] { QTest::keyClick(text(*window), key, Qt::AltModifier); }));
        QCOMPARE(window->windowTitle(), title);
        // The buttons step the same way.
        auto *button = window->findChild<QToolButton *>(
            step < 0 ? QStringLiteral("nextChapter") : QStringLiteral("previousChapter"));
        QVERIFY(changesTextWholly(*window, [&] { button->click(); }));
        // Only the book is compared, because a step shows one chapter and not the range: from
        // Genesis 1-4 to 5 and back gives Genesis 4. section() drops the last word, so "Genesis
        // 1-4" becomes "Genesis".
        QVERIFY2(window->windowTitle().startsWith(reading.section(QLatin1Char(' '), 0, -2)),
                 qPrintable(window->windowTitle()));
    }

    void stopsAtTheEndsOfTheBible()
    {
        auto window = openActiveReader();
        QVERIFY(window);
        QVERIFY(showAndWait(*window, QStringLiteral("Revelation 22")));
        QVERIFY(!window->findChild<QToolButton *>(QStringLiteral("nextChapter"))->isEnabled());
        QVERIFY(window->findChild<QToolButton *>(QStringLiteral("previousChapter"))->isEnabled());
        // The same window goes to the other end, so the buttons have to be set anew with each
        // reading.
        QVERIFY(showAndWait(*window, QStringLiteral("Genesis 1")));
        QVERIFY(!window->findChild<QToolButton *>(QStringLiteral("previousChapter"))->isEnabled());
    }

    // The copy is the selected text, then the verses it touches in brackets. A verse number is
    // copied only where it is selected: the first row starts after the 1 but takes in the 2 and
    // the 3.
    void copiesTheSelectionWithItsReference_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("from"); // the selection begins at the first of this
        QTest::addColumn<QString>("to");   // and ends after the first of this that follows
        QTest::addColumn<QString>("copied");
        QTest::newRow("verses") << "Genesis 1"
                                << "In the beginning"
                                << "there was light."
                                << "In the beginning God created the heaven and the earth.\n"
                                   "2 And the earth was without form, and void; and darkness was "
                                   "upon the face of the deep. And the Spirit of God moved upon "
                                   "the face of the waters.\n"
                                   "3 And God said, Let there be light: and there was light. "
                                   "(Genesis 1:1-3, KJV)";
        // A part of a verse is still given the reference of that verse.
        QTest::newRow("words of one verse") << "Genesis 1"
                                            << "God created"
                                            << "heaven"
                                            << "God created the heaven (Genesis 1:1, KJV)";
        // A selected heading is copied as a line of its own but adds nothing to the reference,
        // which begins at the first verse.
        QTest::newRow("from a heading") << "Genesis 1"
                                        << "Genesis 1"
                                        << "the earth."
                                        << "Genesis 1\n1 In the beginning God created the heaven "
                                           "and the earth. (Genesis 1:1, KJV)";
        // Within one book the name stands once and the second chapter is written out: 1:31-2:1.
        QTest::newRow("across chapters")
            << "Genesis 1-2"
            << "the sixth day"
            << "Thus the heavens"
            << "the sixth day.\nGenesis 2\n1 Thus the heavens (Genesis 1:31-2:1, KJV)";
        // Across books both names are written, joined by an en dash instead of a hyphen. Books of
        // one chapter give the verse alone, so "2 John 13" is verse 13.
        QTest::newRow("across books")
            << "2 John, 3 John, Jude"
            << "Amen."
            << "The elder"
            << "Amen.\n3 John\n1 The elder (2 John 13\u20133 John 1, KJV)";
        // The spaces that the library leaves at the ends of a poetry line or of red words of
        // Christ are no part of the copy.
        QTest::newRow("poetry lines")
            << "Psalms 120"
            << "In my distress"
            << "deceitful tongue."
            << "In my distress I cried unto the LORD, and he heard me.\n"
               "2 Deliver my soul, O LORD, from lying lips, and from a deceitful tongue. "
               "(Psalms 120:1-2, KJV)";
        QTest::newRow("words of Christ")
            << "Matthew 5"
            << "saying,"
            << "poor in spirit"
            << "saying,\n3 Blessed are the poor in spirit (Matthew 5:2-3, KJV)";
        QTest::newRow("a book of one chapter")
            << "Jude"
            << "Mercy"
            << "be multiplied."
            << "Mercy unto you, and peace, and love, be multiplied. (Jude 2, KJV)";
    }

    void copiesTheSelectionWithItsReference()
    {
        QFETCH(QString, reading);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, copied);
        auto window = openActiveReader();
        QVERIFY(window);
        QVERIFY(showAndWait(*window, reading));
        // Fetched after the reading, because a passage comes as a document of its own and an
        // earlier pointer would be out of date.
        QTextDocument *document = text(*window)->document();
        const QTextCursor begin = document->find(from);
        // Searching on from the first match matters in "across books": "The elder" also opens 2
        // John, above the "Amen." where the selection begins.
        const QTextCursor end = document->find(to, begin.selectionStart());
        // find() returns a null cursor when the words are not there, so a wrong row stops here.
        QVERIFY(!begin.isNull() && !end.isNull());
        QTextCursor selection(document);
        selection.setPosition(begin.selectionStart());
        // KeepAnchor leaves the anchor at the first position and moves only the cursor, which
        // makes the selection.
        selection.setPosition(end.selectionEnd(), QTextCursor::KeepAnchor);
        text(*window)->setTextCursor(selection);
        // Emptied first, so that a copy left by an earlier row cannot pass for this one.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(text(*window), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    void fitsTheScreenAndKeepsItsPlace()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QPoint place; // of the frame
        {
            // The braces end the first window's life before the second opens, so the second can
            // only learn the place from the settings.
            auto window = openActiveReader();
            QVERIFY(window);
            // The frame is guessed before the window is shown; whatever it is, the window fits.
            QVERIFY2(
                area.contains(window->geometry()),
                qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
            window->setGeometry(area.x() + 30, area.y() + 40, 420, 330);
            // setGeometry() places the inside of the window, but pos() is the corner of its frame.
            // The place is read back here so that like is compared with like below.
            place = window->pos();
            window->close();
        }
        auto window = openActiveReader();
        QVERIFY(window);
        // size() leaves out the frame, so it is the very width and height that were set.
        QCOMPARE(window->size(), QSize(420, 330));
        QCOMPARE(window->pos(), place);
        // A place that the screen no longer has comes back onto it.
        tests::writeBytes(m_settings.toStdString(),
                          "[Reader]\nLeft=5000\nTop=-4000\nWidth=9000\nHeight=9000\n");
        // The right side runs first: the new window is open before the assignment destroys the old
        // one, so the old one's end cannot come between the file written above and its reading.
        window = openActiveReader();
        QVERIFY(window);
        // contains() asks for all four sides, so it is not enough to move the corner back: the
        // size must be cut to the screen as well.
        QVERIFY2(area.contains(window->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window->x())
                                .arg(window->y())
                                .arg(window->width())
                                .arg(window->height())));
    }
};

// Builds a QApplication, which the widgets and the clipboard need, and then runs the private slots
// as tests, once per row for those with a _data partner.
QTEST_MAIN(ReaderUseTest)
#include "ReaderUseTest.moc"
