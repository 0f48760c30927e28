// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReaderSettings.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/profile/ProfileInteger.h"

#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace reader {

namespace {

// Keeps the reader's settings in memory and carries changes to one section of a settings file. The
// constructor reads the keys once on the calling thread; later reads are answered from the
// members. Setters change the member first, then hand key and text to Writer, whose thread empties
// a map of pending entries. A failed write comes back as a queued call in the context of
// m_context, where only the first one reaches the callback. Both threads touch the pending map and
// the stop flag, under the writer's mutex.
constexpr char Section[] = "Reader";
constexpr char TranslationKey[] = "Translation";
constexpr char TextSizeKey[] = "TextSize";
constexpr char RedKey[] = "WordsOfChristInRed";
constexpr char LeftKey[] = "Left";
constexpr char TopKey[] = "Top";
constexpr char WidthKey[] = "Width";
constexpr char HeightKey[] = "Height";

// No value read from a file holds a line break: this default tells a missing key from an
// empty value.
constexpr char Missing[] = "\n";

QString failureLine(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Settings could not be saved in %1: %2.").arg(fileName, reason);
}

} // namespace

// Writes the entries handed to it, one after the other, on a thread started with the first.
class ReaderSettings::Writer {
public:
    using Report = std::function<void(const std::string &reason)>;

    Writer(std::string fileName, Report report)
        : m_fileName(std::move(fileName))
        , m_report(std::move(report))
    {
    }

    // The flag is set under the mutex so that the thread cannot miss it between testing its
    // condition and going to sleep. The lock is released before the join, because run() needs it
    // to finish. Without a single write there is no thread to join.
    ~Writer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    // A key still waiting is overwritten: sizes 12, 13 and 14 set during a slow write leave only
    // 14 to be written next.
    void write(const std::string &key, const std::string &value)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_pending[key] = value;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_one();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            // Waking with nothing pending means m_stopping is set. Entries still pending at that
            // moment are written first, and the loop ends on the next pass.
            if (m_pending.empty())
                return;
            // Takes the whole batch and writes it unlocked, so that write() never waits for the
            // disk. Entries arriving meanwhile form the next batch. Within a batch the order is
            // that of the key names, not of the calls.
            const auto entries = std::exchange(m_pending, {});
            lock.unlock();
            for (const auto &[key, value] : entries) {
                const platform::WriteResult result =
                    platform::writePrivateProfileString(Section, key, value, m_fileName);
                if (result.status == platform::WriteStatus::TooLarge)
                    m_report("it is larger than 1 MiB");
                else if (result.status == platform::WriteStatus::Failed)
                    m_report(result.reason);
            }
            lock.lock();
        }
    }

    const std::string m_fileName;
    const Report m_report;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::string, std::string> m_pending; // key → newest value not yet written
    bool m_stopping = false;
    std::thread m_thread;
};

ReaderSettings::ReaderSettings(const QString &fileName,
                               std::function<void(const QString &line)> firstFailure)
    : m_fileName(fileName)
    , m_firstFailure(std::move(firstFailure))
{
    const std::string file = QFile::encodeName(fileName).toStdString();
    const auto read = [&file](const char *key) -> std::optional<std::string> {
        std::string value = platform::getPrivateProfileString(Section, key, Missing, file);
        // A missing key and an empty value must stay apart: an empty WordsOfChristInRed turns the
        // red off, while a missing one keeps the member's default of true.
        if (value == Missing)
            return std::nullopt;
        return value;
    };
    m_translation = QString::fromStdString(read(TranslationKey).value_or(std::string()));
    if (const auto size = read(TextSizeKey)) {
        // A size of 72 becomes 48 and 3 becomes 6; text that does not parse leaves
        // DefaultTextSize.
        if (const std::optional<std::int32_t> points = platform::parseProfileInteger(*size))
            m_textSize = std::clamp<std::int32_t>(*points, SmallestTextSize, LargestTextSize);
    }
    if (const auto red = read(RedKey))
        m_wordsOfChristInRed =
            !(red->empty() || *red == "0" || QString::fromStdString(*red).toLower() == u"false");
    const auto number = [&read](const char *key) -> std::optional<std::int32_t> {
        const auto value = read(key);
        return value ? platform::parseProfileInteger(*value) : std::nullopt;
    };
    const auto left = number(LeftKey), top = number(TopKey);
    const auto width = number(WidthKey), height = number(HeightKey);
    // Width 800 and Height 600 without Left give a size but no place. Left and Top are not checked
    // for range.
    if (width && height && *width > 0 && *height > 0) {
        m_windowSize = QSize(*width, *height);
        if (left && top)
            m_windowPlace = QRect(QPoint(*left, *top), *m_windowSize);
    }

    // Created after the reads. The report runs on the writer's thread, so it only builds the line
    // and queues it; the callback waits for the event loop of m_context's thread.
    m_writer = std::make_unique<Writer>(file, [this](const std::string &reason) {
        // Told on the thread that made the object, which owns m_told and the callback.
        QMetaObject::invokeMethod(
            &m_context,
            [this, line = failureLine(m_fileName, QString::fromLocal8Bit(reason))] {
                // m_told is set before the callback runs, so a report delivered while the callback
                // is still running, as from a dialog's own event loop, finds it set.
                if (std::exchange(m_told, true) || !m_firstFailure)
                    return;
                m_firstFailure(line);
            },
            Qt::QueuedConnection);
    });
}

// Blocks until the pending entries have been tried. A failure among these last writes is queued to
// m_context and dropped with it, so the callback does not hear of it when the object is destroyed
// on its own thread.
ReaderSettings::~ReaderSettings()
{
    // The writer's reports name this object: it goes first.
    m_writer.reset();
}

void ReaderSettings::setTranslation(const QString &module)
{
    m_translation = module;
    m_writer->write(TranslationKey, module.toStdString());
}

// The clamped value is what gets stored and written: 100 puts 48 in the file.
void ReaderSettings::setTextSize(int points)
{
    m_textSize = std::clamp(points, SmallestTextSize, LargestTextSize);
    m_writer->write(TextSizeKey, platform::formatProfileInteger(m_textSize));
}

void ReaderSettings::setWordsOfChristInRed(bool on)
{
    m_wordsOfChristInRed = on;
    m_writer->write(RedKey, on ? "true" : "false");
}

// An empty `old` differs from every number, so a key with no known value is always written.
void ReaderSettings::writeNumber(const char *key, int value, std::optional<int> old)
{
    if (value != old)
        m_writer->write(key, platform::formatProfileInteger(value));
}

// Moving from (10, 20) to (30, 20) at the same size writes Left alone. The size is compared by
// setWindowSize() with m_windowSize, which may be known even when no place was.
void ReaderSettings::setWindowPlace(const QRect &place)
{
    const std::optional<QRect> before = std::exchange(m_windowPlace, place);
    writeNumber(LeftKey, place.x(), before ? std::optional(before->x()) : std::nullopt);
    writeNumber(TopKey, place.y(), before ? std::optional(before->y()) : std::nullopt);
    setWindowSize(place.size());
}

void ReaderSettings::setWindowSize(const QSize &size)
{
    const std::optional<QSize> before = std::exchange(m_windowSize, size);
    // Keeps the size inside a known place equal to m_windowSize; with no place known, none is made
    // up.
    if (m_windowPlace)
        m_windowPlace->setSize(size);
    writeNumber(WidthKey, size.width(), before ? std::optional(before->width()) : std::nullopt);
    writeNumber(HeightKey, size.height(), before ? std::optional(before->height()) : std::nullopt);
}

} // namespace reader
