// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/reader/BibleLibrary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTextDocument>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QThread;

namespace reader {

// Where a verse begins in the document of a passage.
struct VerseStart {
    int block; // the number of the block that begins with the verse's number
    QString osisId;
    int chapter;
    int verse;
};

// What became of one reading.
struct ReadingResult {
    enum class Kind {
        Passage,   // `document` holds it, in `shown`
        NoPassage, // the reading names no passage of the translation
        NoModule,  // no Bible module is installed
        Damaged,   // the chosen translation is damaged and no other is installed and sound
    };
    Kind kind = Kind::NoPassage;
    QString reading;
    // For a Passage: what it is called, the reading as it came or, for a typed one, the verses
    // as referenceText writes them ("John 3:16"); and the verses it holds.
    QString title;
    std::vector<VerseSpan> spans;
    std::vector<VerseStart> verseStarts; // in the order of the document
    // A passage comes in two parts when it is longer than a screen: its first verses at once,
    // with `more`, then the rest as a `continuation` of them, whose document and verse starts
    // go on from the first part's.
    bool more = false;
    bool continuation = false;
    // The passage as a document, built off the GUI thread (passageHtml with passageStyleSheet);
    // it belongs to the GUI thread once handed on, where PassageShow lays it out in pieces.
    std::unique_ptr<QTextDocument> document;
    Translation shown;
    // The chosen translation when it was found damaged, with its damaged file: the reason for
    // Damaged, and for a Passage shown in another translation.
    std::optional<Translation> damaged;
    QString damagedFile;
};

// Reads passages off the GUI thread: one thread of its own owns the Bible library (whose objects
// are not thread-safe) and is the only one that touches it. The newest request wins: one that
// comes while another is read replaces it, older ones that wait are dropped, and a result that
// is no longer wanted is never handed on. Made and used on one thread with an event loop (the
// GUI thread), where the callbacks run.
class PassageReader : public QObject {
public:
    // `translationsFound` is told the installed translations each time the library is built
    // (after prepare() or the first read(), and again when a reading finds none installed);
    // `shown` is told the result of the newest read(), after translationsFound, and may take its
    // document.
    PassageReader(std::function<void(const QList<Translation> &)> translationsFound,
                  std::function<void(ReadingResult &)> shown, QObject *parent = nullptr);
    // Drops whatever waits, stops the reading under way at its next verse and waits for that.
    ~PassageReader() override;

    PassageReader(const PassageReader &) = delete;
    PassageReader &operator=(const PassageReader &) = delete;

    // Builds the library now, if nothing has built it yet.
    void prepare();

    // Where a reading comes from: the schedule's way of writing it only, or also as a person
    // types a passage (BibleLibrary::typedPassage).
    enum class Source { Schedule, Typed };

    // Reads `reading` in the module `preferred`, chosen as BibleLibrary::choose does; a damaged
    // choice falls back to the first sound translation in the same order. Replaces any read()
    // that has not been answered yet.
    void read(const QString &reading, const QString &preferred, const RenderOptions &options,
              Source source = Source::Schedule);

private:
    struct Request {
        std::uint64_t serial;
        QString reading;
        QString preferred;
        RenderOptions options;
        Source source;
    };

    void run();
    void answer(BibleLibrary &library, const Request &request,
                const std::function<void(ReadingResult &&)> &hand);
    template <typename Handler>
    void deliver(Handler handler);

    std::function<void(const QList<Translation> &)> m_translationsFound;
    std::function<void(ReadingResult &)> m_shown;
    QThread *m_owner; // the thread that results go to
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Request> m_pending; // under m_mutex
    bool m_prepare = false;           // under m_mutex
    bool m_stopping = false;          // under m_mutex
    std::atomic<std::uint64_t> m_latest{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace reader
