// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// What the reader's text costs: building the Bible library's manager (the first time in the
// process, and again), reading Psalms 119 from the installed KJV, and laying it out in the
// reader's text view; the largest reading, on the library's thread and on the GUI thread (handed
// to the view whole, and a piece at a time as the reader shows it); and
// the bound on the library: the check of every installed module's index before it is read, and
// the most memory the process held. Prints medians; asserts nothing.
//
//   QT_QPA_PLATFORM=offscreen <build>/bin/pelarin_bench_bible [runs]

#include "bible-programs/reader/BibleLibrary.h"
#include "bible-programs/reader/PassageShow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point begin)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// VmHWM of this process, from /proc; 0 when it cannot be read.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const auto psalm = *reading::chapterSpans("Psalms 119");

    auto begin = Clock::now();
    auto first = std::make_unique<reader::BibleLibrary>();
    const double firstManager = millisSince(begin);
    begin = Clock::now();
    const auto firstText = first->passage(first->choose({})->module, psalm, {});
    const double firstPsalm = millisSince(begin);
    first.reset();

    std::vector<double> managers, psalms, html, layouts;
    QTextBrowser view;
    view.resize(560, 560);
    view.document()->setDefaultStyleSheet(reader::passageStyleSheet());
    for (int run = 0; run < runs; ++run) {
        begin = Clock::now();
        reader::BibleLibrary bible;
        managers.push_back(millisSince(begin));
        begin = Clock::now();
        const auto verses = bible.passage(bible.choose({})->module, psalm, {});
        psalms.push_back(millisSince(begin));
        begin = Clock::now();
        const QString text = reader::passageHtml(*verses);
        html.push_back(millisSince(begin));
        begin = Clock::now();
        view.setHtml(text);
        view.document()->documentLayout()->documentSize();
        layouts.push_back(millisSince(begin));
    }

    // The largest reading that fits the bound of a GoTo: what the library's thread does with it
    // (read it, make its HTML and its document), and what the GUI thread still does: put the
    // document on show in a view on the screen, handed whole (the view then lays it out in
    // steps of the event loop) or a piece each turn as the reader does (PassageShow). The
    // longest turn of the event loop is what a click or a bus call may wait for.
    const auto largest = *reading::chapterSpans("Psalms 1-150, Isaiah 1-66, Jeremiah 1-52");
    std::vector<double> largestReads, wholeShows, wholeSteps, pieceShows, pieceSteps;
    {
        reader::BibleLibrary bible;
        QTextBrowser shown;
        shown.resize(560, 560);
        shown.show();
        reader::PassageShow pieces(&shown);
        // The event loop's longest turn over the next two seconds.
        const auto longestTurn = [] {
            double longest = 0;
            const auto end = Clock::now() + std::chrono::seconds(2);
            while (Clock::now() < end) {
                const auto turn = Clock::now();
                QCoreApplication::processEvents();
                longest = std::max(longest, millisSince(turn));
            }
            return longest;
        };
        for (int run = 0; run < std::max(1, runs / 4); ++run) {
            begin = Clock::now();
            const auto verses = bible.passage(bible.choose({})->module, largest, {});
            auto document = std::make_unique<QTextDocument>();
            document->setDefaultStyleSheet(reader::passageStyleSheet());
            document->setHtml(reader::passageHtml(*verses));
            largestReads.push_back(millisSince(begin));
            auto copy = std::unique_ptr<QTextDocument>(document->clone());

            begin = Clock::now();
            QTextDocument *previous = shown.document();
            const bool ours = previous->parent() == &shown;
            document->setParent(&shown);
            shown.setDocument(document.release());
            if (ours)
                delete previous;
            wholeShows.push_back(millisSince(begin));
            wholeSteps.push_back(longestTurn());

            begin = Clock::now();
            pieces.show(std::move(copy));
            pieceShows.push_back(millisSince(begin));
            pieceSteps.push_back(longestTurn());
        }
    }

    // The check runs once per module and manager; a new manager checks again.
    std::vector<double> checks;
    int modules = 0;
    for (int run = 0; run < runs; ++run) {
        reader::BibleLibrary bible;
        begin = Clock::now();
        for (const reader::Translation &translation : bible.translations())
            bible.damagedFile(translation.module);
        checks.push_back(millisSince(begin));
        modules = static_cast<int>(bible.translations().size());
    }

    std::printf("first in the process: manager %.1f ms, Psalms 119 %.1f ms (%zu verses)\n",
                firstManager, firstPsalm, firstText ? firstText->size() : 0);
    std::printf("medians of %d more: manager %.1f ms, Psalms 119 %.1f ms, its HTML %.1f ms, "
                "set and laid out in the view %.1f ms\n",
                runs, median(managers), median(psalms), median(html), median(layouts));
    std::printf("Psalms 1-150, Isaiah 1-66, Jeremiah 1-52, medians of %zu: read, HTML and "
                "document %.1f ms (the library's thread); on the GUI thread, handed whole to the "
                "view %.1f ms and the longest turn of the event loop after it %.1f ms; a piece "
                "at a time %.1f ms and the longest turn after it %.1f ms\n",
                largestReads.size(), median(largestReads), median(wholeShows), median(wholeSteps),
                median(pieceShows), median(pieceSteps));
    std::printf("check of all %d installed modules before they are read, median: %.2f ms; the "
                "most memory the process held: %ld KiB\n",
                modules, median(checks), peakResidentKiB());
    return 0;
}
