// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/reader/ReaderWindow.h"

#include "tests/support/TempFolder.h"
#include "tests/widgets/ReaderDriver.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using reader::ReaderWindow;

namespace {

// What a screen reader reads of an accessible object: its text, else its name.
QString readOut(QAccessibleInterface *node)
{
    // The end offset is exclusive, so 0 to characterCount() takes the whole text.
    if (QAccessibleTextInterface *text = node->textInterface())
        return text->text(0, text->characterCount());
    return node->text(QAccessible::Name);
}

} // namespace

// Walks the shown passage through Qt's accessibility interfaces, as an assistive client does, and
// compares roles, names, texts and selections with known King James wording. init() gives each
// test function and data row a new home and window, and cleanup() takes the window down. Text
// arrives while the event loop runs, so a test shows a reading, waits for it, and only then walks
// passage() and its children, which are the headings and verses.
class ReaderAccessibilityTest : public QObject {
    Q_OBJECT

private:
    // Declared before m_window, so that it is destroyed after the window whose settings path lies
    // in it.
    std::unique_ptr<tests::TempFolder> m_home;
    std::unique_ptr<ReaderWindow> m_window;

    QTextBrowser *view() const { return readerdriver::text(*m_window); }

    // Qt's accessibility cache owns the interface, so callers must not delete it. Tests hold it
    // across readings and so rely on it following the view to a new document.
    QAccessibleInterface *passage() const { return QAccessible::queryAccessibleInterface(view()); }

    // False means that the answer, or the rest of it, did not come within 20 seconds, so callers
    // wrap it in QVERIFY.
    bool showAndWait(const QString &reading)
    {
        return readerdriver::showAndWait(*m_window, reading);
    }

private slots:
    void init()
    {
        // The home comes first: it sets HOME and clears SWORD_PATH, and the window must start
        // under those.
        m_home = readerdriver::freshHome();
        m_window = std::make_unique<ReaderWindow>(m_home->qFilePath("reader.ini"));
        m_window->show();
    }

    // Runs after a failed test too, so the window is gone before the next init() changes the home.
    void cleanup() { m_window.reset(); }

    void isAFrameNamedAfterItsTitle()
    {
        QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(m_window.get());
        QVERIFY(frame);
        QCOMPARE(frame->role(), QAccessible::Window);
        QVERIFY(showAndWait(QStringLiteral("Genesis 1")));
        // The interface was fetched before the reading, so its name has to follow the window's
        // title and not be a copy taken at the start.
        QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Genesis 1 (KJV)"));
        // indexOfChild() gives -1 for a stranger, so this asks that the passage be a direct child
        // of the window.
        QVERIFY(frame->indexOfChild(passage()) >= 0);
    }

    // "paragraphs" counts the blocks that are not headings. "second" is the block after the first
    // heading: a verse in most rows, but the psalm's title in "psalm title", where 2 headings and
    // 8 verses make 10 blocks.
    void showsAHeadingPerChapterAndAParagraphPerVerse_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("last");
        QTest::newRow("chapter") << "Genesis 1" << QStringList{"Genesis 1"} << 31
                                 << "1 In the beginning God created the heaven and the earth."
                                 << "31 And God saw every thing that he had made, and, behold, it "
                                    "was very good. And the evening and the morning were the "
                                    "sixth day.";
        // The module's own heading is one too, before the verse that it stands over.
        QTest::newRow("psalm title")
            << "Psalms 3"
            << QStringList{"Psalms 3", "A Psalm of David, when he fled from Absalom his son."} << 8
            << "A Psalm of David, when he fled from Absalom his son."
            << "8 Salvation belongeth unto the LORD: thy blessing is upon thy people. Selah.";
        // Two headings and 31 + 25 verses make 58 children of one document.
        QTest::newRow("two chapters")
            << "Genesis 1-2" << QStringList{"Genesis 1", "Genesis 2"} << 31 + 25
            << "1 In the beginning God created the heaven and the earth."
            << "25 And they were both naked, the man and his wife, and were not ashamed.";
        // Red words of Christ begin some verses: still one space after the number.
        QTest::newRow("words of Christ")
            << "Matthew 5" << QStringList{"Matthew 5"} << 48
            << "1 And seeing the multitudes, he went up into a mountain: and when he was set, his "
               "disciples came unto him:"
            << "48 Be ye therefore perfect, even as your Father which is in heaven is perfect.";
        // The heading is the book's name alone, with no chapter number.
        QTest::newRow("book of one chapter")
            << "Jude" << QStringList{"Jude"} << 25
            << "1 Jude, the servant of Jesus Christ, and brother of James, to them that are "
               "sanctified by God the Father, and preserved in Jesus Christ, and called:"
            << "25 To the only wise God our Saviour, be glory and majesty, dominion and power, "
               "both now and ever. Amen.";
    }

    // One pass over the children checks each block and gathers its text, with headings also listed
    // apart. The lists are then compared with the row and with the text of the document as a
    // whole.
    void showsAHeadingPerChapterAndAParagraphPerVerse()
    {
        QFETCH(QString, reading);
        QFETCH(QStringList, headings);
        QFETCH(int, paragraphs);
        QFETCH(QString, second);
        QFETCH(QString, last);
        QVERIFY(showAndWait(reading));
        QAccessibleInterface *document = passage();
        QCOMPARE(document->role(), QAccessible::Document);
        QCOMPARE(document->text(QAccessible::Name), QStringLiteral("Passage"));

        QStringList shownHeadings;
        QStringList texts;
        // A verse's number, a plain space and its words.
        static const QRegularExpression Verse(QStringLiteral("^[1-9][0-9]* \\S"));
        for (int index = 0; index < document->childCount(); ++index) {
            QAccessibleInterface *block = document->child(index);
            QVERIFY(block && block->isValid());
            // Parent and index must agree with the way down, or a client could not move from a
            // block to its neighbours.
            QCOMPARE(block->parent(), document);
            QCOMPARE(document->indexOfChild(block), index);
            QVERIFY2(!block->state().invisible, qPrintable(readOut(block)));
            texts.append(readOut(block));
            // An empty text would leave the failure nothing to print, so the message is the
            // block's index.
            QVERIFY2(!texts.last().isEmpty(), qPrintable(QString::number(index)));
            if (block->role() == QAccessible::Heading) {
                QCOMPARE(block->text(QAccessible::Name), texts.last());
                shownHeadings.append(texts.last());
            } else {
                QCOMPARE(block->role(), QAccessible::Paragraph);
                // "1 In" matches. "1  In" with two spaces does not, nor does a no-break space
                // after the number.
                QVERIFY2(Verse.match(texts.last()).hasMatch(), qPrintable(texts.last()));
            }
        }
        QCOMPARE(shownHeadings, headings);
        QCOMPARE(document->childCount() - shownHeadings.size(), paragraphs);
        // The counts above have already proved at least one heading and one verse, so at(0) and
        // at(1) exist.
        QCOMPARE(texts.at(0), headings.first());
        QCOMPARE(texts.at(1), second);
        QCOMPARE(texts.last(), last);
        // The document reads as its blocks do, one after another, but for the spaces and line
        // breaks that end some of them.
        QAccessibleTextInterface *whole = document->textInterface();
        QVERIFY(whole);
        QStringList lines;
        // Only the document's lines are trimmed, not the blocks' texts, so a block that kept a
        // space at its end would fail the comparison below.
        for (const QString &line : whole->text(0, whole->characterCount()).split(u'\n')) {
            if (!line.trimmed().isEmpty())
                lines.append(line.trimmed());
        }
        QCOMPARE(lines, texts);
    }

    void selectsThroughTheText()
    {
        QVERIFY(showAndWait(QStringLiteral("Genesis 1")));
        QAccessibleTextInterface *verse = passage()->child(1)->textInterface();
        // Offsets count within the block and the end is exclusive: in "1 In the beginning", 2 to 5
        // is "In ".
        verse->setSelection(0, 2, 5);
        QCOMPARE(view()->textCursor().selectedText(), QStringLiteral("In "));
        QAccessibleTextInterface *whole = passage()->textInterface();
        QCOMPARE(whole->selectionCount(), 1);
        int start = 0;
        int end = 0;
        // These offsets count from the start of the document, past the heading, so they are not 2
        // and 5. The text between them is compared instead.
        whole->selection(0, &start, &end);
        QCOMPARE(whole->text(start, end), QStringLiteral("In "));
        QCOMPARE(passage()->child(0)->textInterface()->selectionCount(), 0);
    }

    void aNewReadingReplacesTheChildren()
    {
        QVERIFY(showAndWait(QStringLiteral("Psalms 119")));
        QAccessibleInterface *document = passage();
        QAccessibleInterface *old = document->child(document->childCount() - 1);
        // The id is taken while the child lives. After the next reading only the id may be used,
        // not the pointer.
        const QAccessible::Id oldId = QAccessible::uniqueId(old);
        QVERIFY(readOut(old).startsWith(QStringLiteral("176 I have gone astray")));

        QVERIFY(showAndWait(QStringLiteral("Obadiah")));
        // The old child is gone from the cache: a client that asks for it finds nothing.
        QCOMPARE(QAccessible::accessibleInterface(oldId), nullptr);
        // One heading and the 21 verses of Obadiah.
        QCOMPARE(document->childCount(), 1 + 21);
        QCOMPARE(readOut(document->child(0)), QStringLiteral("Obadiah"));
        QVERIFY(readOut(document->child(1)).startsWith(QStringLiteral("1 The vision of Obadiah")));

        // A message in the same document has one paragraph; no reading has none.
        m_window->showReading(QStringLiteral("Leap Year"));
        // The message goes into the document already shown, so the count is polled until the old
        // blocks have given way to it.
        QTRY_COMPARE(document->childCount(), 1);
        QCOMPARE(document->child(0)->role(), QAccessible::Paragraph);
        QCOMPARE(readOut(document->child(0)), QStringLiteral("No passage called \"Leap Year\"."));
        view()->clear();
        // Read at once, with no wait. An emptied QTextDocument still holds one empty block, which
        // must not count as a child.
        QCOMPARE(document->childCount(), 0);
    }

    // A client walks the children while the passage is still being put on show a piece at a
    // time: the children it has stay, and the last is always whole.
    void childrenStayWhileThePassageFillsIn()
    {
        QVERIFY(showAndWait(QStringLiteral("Jude")));
        // Kept only to be compared with the view's later document, not to be used, since the new
        // passage replaces it.
        QTextDocument *before = view()->document();
        // 150 + 66 + 52 chapters, long enough for the filling in to take several turns of the
        // event loop.
        m_window->showReading(QStringLiteral("Psalms 1-150, Isaiah 1-66, Jeremiah 1-52"));
        // Waits for the new document only. showAndWait() would also wait for the whole text and
        // leave nothing to watch.
        QVERIFY(QTest::qWaitFor([&] { return view()->document() != before; }, 20000));
        QAccessibleInterface *document = passage();
        QAccessibleInterface *first = document->child(0);
        QVERIFY(first);
        const QAccessible::Id firstId = QAccessible::uniqueId(first);
        int turns = 0;
        int counted = document->childCount();
        // Each turn lets the window add more, then checks that the count has not dropped and that
        // the last child can be read.
        while (!m_window->showsWholeText()) {
            QCoreApplication::processEvents();
            ++turns;
            const int count = document->childCount();
            QVERIFY(count >= counted);
            counted = count;
            QAccessibleInterface *last = document->child(count - 1);
            QVERIFY(last && last->isValid());
            QVERIFY(!readOut(last).isEmpty());
        }
        // Without this the test would pass even if the loop had hardly run.
        QVERIFY2(turns > 1, "the passage came whole: nothing was walked meanwhile");
        // The same pointer under the same id shows that the first child was kept, not made again.
        QCOMPARE(QAccessible::accessibleInterface(firstId), first);
        QCOMPARE(readOut(first), QStringLiteral("Psalms 1"));
        // Jeremiah 52:34, the end of the last range asked for.
        QCOMPARE(readOut(document->child(document->childCount() - 1)),
                 QStringLiteral("34 And for his diet, there was a continual diet given him of "
                                "the king of Babylon, every day a portion until the day of his "
                                "death, all the days of his life."));
    }
};

// Makes the application object and runs the private slots. The class is defined in a .cpp file, so
// the moc output has to be included below.
QTEST_MAIN(ReaderAccessibilityTest)
#include "ReaderAccessibilityTest.moc"
