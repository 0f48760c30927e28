// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "PassageReader.h"

#include <QMetaObject>
#include <QTextBlock>
#include <QThread>

#include <utility>

namespace reader {

namespace {

// The blocks of `document`, made from passageHtml(verses), where the verses begin: in order, the
// first block after the one before that begins with the verse's number and a no-break space.
// What the module puts in a verse never moves the others.
std::vector<VerseStart> verseStarts(const QTextDocument &document,
                                    const std::vector<PassageVerse> &verses)
{
    std::vector<VerseStart> starts;
    starts.reserve(verses.size());
    QTextBlock block = document.begin();
    for (const PassageVerse &verse : verses) {
        const QString begins = QString::number(verse.verse) + QChar::Nbsp;
        for (QTextBlock look = block; look.isValid(); look = look.next()) {
            if (look.text().startsWith(begins)) {
                starts.push_back({look.blockNumber(), verse.osisId, verse.chapter, verse.verse});
                block = look.next();
                break;
            }
        }
    }
    return starts;
}

// As many verses as a screen shows, and more: the part of a passage read and shown first, so
// that its top is on the screen in a few milliseconds however long the passage is.
constexpr int FirstVerses = 30;

// `spans` as its first verses (at most FirstVerses of its first chapter) and the rest.
std::pair<std::vector<VerseSpan>, std::vector<VerseSpan>>
firstVersesAndRest(const std::vector<VerseSpan> &spans)
{
    if (spans.empty())
        return {};
    VerseSpan first = spans.front();
    const int end = first.firstVerse + FirstVerses - 1;
    const bool endsSooner =
        first.lastChapter == first.firstChapter && first.lastVerse != 0 && first.lastVerse <= end;
    if (endsSooner)
        return {{first}, {spans.begin() + 1, spans.end()}};
    VerseSpan rest = first;
    first.lastChapter = first.firstChapter;
    first.lastVerse = end;
    rest.firstVerse = end + 1;
    std::vector<VerseSpan> after{rest};
    after.insert(after.end(), spans.begin() + 1, spans.end());
    return {{first}, after};
}

std::unique_ptr<QTextDocument> passageDocument(const std::vector<PassageVerse> &verses,
                                               const PassageVerse *before)
{
    // Parsing the HTML of a large reading costs the GUI thread more than it may take; the view
    // is handed the document ready.
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultStyleSheet(passageStyleSheet());
    document->setHtml(passageHtml(verses, before));
    return document;
}

} // namespace

PassageReader::PassageReader(std::function<void(const QList<Translation> &)> translationsFound,
                             std::function<void(ReadingResult &)> shown, QObject *parent)
    : QObject(parent)
    , m_translationsFound(std::move(translationsFound))
    , m_shown(std::move(shown))
    , m_owner(QThread::currentThread())
    , m_thread([this] { run(); })
{
}

PassageReader::~PassageReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_pending.reset();
    }
    m_stop = true;
    m_wake.notify_one();
    m_thread.join();
}

void PassageReader::prepare()
{
    {
        std::lock_guard lock(m_mutex);
        m_prepare = true;
    }
    m_wake.notify_one();
}

void PassageReader::read(const QString &reading, const QString &preferred,
                         const RenderOptions &options, Source source)
{
    const std::uint64_t serial = ++m_latest;
    {
        std::lock_guard lock(m_mutex);
        m_pending = Request{serial, reading, preferred, options, source};
    }
    m_wake.notify_one();
}

template <typename Handler>
void PassageReader::deliver(Handler handler)
{
    // Queued to this object: dropped with it, should it go first.
    QMetaObject::invokeMethod(this, std::move(handler), Qt::QueuedConnection);
}

void PassageReader::run()
{
    // Made, used and destroyed on this thread only.
    std::unique_ptr<BibleLibrary> library;
    for (;;) {
        std::optional<Request> request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_pending || m_prepare; });
            if (m_stopping)
                break;
            request = std::exchange(m_pending, std::nullopt);
            m_prepare = false;
        }
        // A module installed while the reader runs is found by the next reading: a library that
        // found none is built anew, but one just built is not built twice.
        const bool rebuild = library && request && library->translations().isEmpty();
        if (!library || rebuild) {
            library.reset();
            library = std::make_unique<BibleLibrary>();
            deliver([this, translations = library->translations()] {
                m_translationsFound(translations);
            });
        }
        if (!request)
            continue;
        answer(*library, *request, [this, serial = request->serial](ReadingResult &&answered) {
            if (m_latest != serial)
                return;
            auto result = std::make_shared<ReadingResult>(std::move(answered));
            if (result->document)
                result->document->moveToThread(m_owner);
            deliver([this, serial, result] {
                // A newer reading came meanwhile: this one is no longer wanted.
                if (serial == m_latest)
                    m_shown(*result);
            });
        });
    }
}

void PassageReader::answer(BibleLibrary &library, const Request &request,
                           const std::function<void(ReadingResult &&)> &hand)
{
    ReadingResult result;
    result.reading = request.reading;
    const Translation *chosen = library.choose(request.preferred);
    if (!chosen) {
        result.kind = ReadingResult::Kind::NoModule;
        return hand(std::move(result));
    }
    const Translation *shown = chosen;
    if (const QString damaged = library.damagedFile(chosen->module); !damaged.isEmpty()) {
        result.damaged = *chosen;
        result.damagedFile = damaged;
        shown = nullptr;
        // The default choice, else the first in the list, that is sound.
        const auto sound = [&library](const Translation *candidate) {
            return candidate && library.damagedFile(candidate->module).isEmpty();
        };
        if (const Translation *standard = library.choose({}); sound(standard))
            shown = standard;
        for (const Translation &candidate : library.translations()) {
            if (!shown && sound(&candidate))
                shown = &candidate;
        }
        if (!shown) {
            result.kind = ReadingResult::Kind::Damaged;
            return hand(std::move(result));
        }
    }
    result.shown = *shown;
    std::optional<std::vector<VerseSpan>> spans;
    result.title = request.reading;
    if (const auto chapters = reading::chapterSpans(request.reading.toStdString())) {
        spans = verseSpans(*chapters);
    } else if (request.source == Source::Typed) {
        spans = library.typedPassage(shown->module, request.reading);
        if (spans)
            result.title = QString::fromStdString(referenceText(*spans));
    }
    const auto wanted = [this, serial = request.serial] { return !m_stop && m_latest == serial; };
    const auto noPassage = [&] {
        result.kind = ReadingResult::Kind::NoPassage;
        result.document.reset();
        result.verseStarts.clear();
        result.more = result.continuation = false;
        hand(std::move(result));
    };
    if (!spans)
        return noPassage();
    const auto [firstSpans, restSpans] = firstVersesAndRest(*spans);
    const auto first = library.passage(shown->module, firstSpans, request.options, wanted);
    if (!first || first->empty())
        return noPassage();
    // What a continuation repeats of the first part.
    ReadingResult continuation;
    continuation.kind = ReadingResult::Kind::Passage;
    continuation.reading = result.reading;
    continuation.title = result.title;
    continuation.spans = *spans;
    continuation.shown = result.shown;
    continuation.damaged = result.damaged;
    continuation.damagedFile = result.damagedFile;
    continuation.continuation = true;

    result.kind = ReadingResult::Kind::Passage;
    result.spans = std::move(*spans);
    result.document = passageDocument(*first, nullptr);
    result.verseStarts = verseStarts(*result.document, *first);
    result.more = !restSpans.empty();
    const int firstBlocks = result.document->blockCount();
    hand(std::move(result));
    if (restSpans.empty())
        return;
    const auto rest = library.passage(shown->module, restSpans, request.options, wanted);
    // A later book or chapter that the translation lacks makes the whole reading none, as it
    // would have been read whole.
    if (!rest) {
        result = {};
        result.reading = continuation.reading;
        result.title = continuation.title;
        result.shown = continuation.shown;
        return noPassage();
    }
    if (!rest->empty())
        continuation.document = passageDocument(*rest, &first->back());
    if (continuation.document)
        continuation.verseStarts = verseStarts(*continuation.document, *rest);
    for (VerseStart &start : continuation.verseStarts)
        start.block += firstBlocks;
    hand(std::move(continuation));
}

} // namespace reader
