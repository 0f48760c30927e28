// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "XiphosBridge.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace bridges {

namespace {

const QString Service = QStringLiteral("org.xiphos.remote");
const QString Path = QStringLiteral("/org/xiphos/remote/ipc");
const QString Interface = QStringLiteral("org.xiphos.remote");

QDBusMessage remoteCall(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    // Xiphos has no bus activation; the bridge starts it itself.
    call.setAutoStartService(false);
    return call;
}

// Whether a call's error says that nobody owns Xiphos's name. Without auto-start, which our
// calls never ask for, the bus says NameHasNoOwner; ServiceUnknown comes with auto-start.
bool xiphosAbsent(const QString &error)
{
    return error == QDBusError::errorString(QDBusError::ServiceUnknown)
        || error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

} // namespace

XiphosBridge::XiphosBridge(QDBusConnection bus, QString program, Fallback &reader,
                           StartProgram start, Times times)
    : m_bus(std::move(bus))
    , m_program(std::move(program))
    , m_reader(reader)
    , m_start(std::move(start))
    , m_times(times)
    , m_watcher(Service, m_bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    m_poll.setInterval(m_times.poll);
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
        if (m_state != State::Waiting)
            return;
        if (m_waiting.hasExpired(m_times.answer.count()))
            giveUp();
        else
            ask(m_times.poll * 5);
    });
    QObject::connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged,
                     [this](const QString &, const QString &, const QString &owner) {
                         m_onBus = !owner.isEmpty();
                     });
}

void XiphosBridge::open(const Reading &reading)
{
    m_latest = reading;
    // Asking or waiting already: the answer shows the latest reading.
    if (m_state == State::Unknown)
        ask(std::chrono::seconds(2));
}

bool XiphosBridge::isNeeded() const
{
    return m_onBus || m_state != State::Unknown;
}

void XiphosBridge::ask(std::chrono::milliseconds timeout)
{
    if (m_state == State::Unknown)
        m_state = State::Asking;
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(remoteCall(QStringLiteral("getCurrentReference")),
                        static_cast<int>(timeout.count())),
        &m_calls);
    // One question at a time: the poll does not ask again until this one is answered.
    m_poll.stop();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [this](QDBusPendingCallWatcher *call) {
                         const QDBusPendingReply<QString> reply = *call;
                         call->deleteLater();
                         answered(reply.isError() ? QString() : reply.value(),
                                  reply.isError() ? reply.error().name() : QString());
                     });
}

void XiphosBridge::answered(const QString &reference, const QString &error)
{
    const bool absent = xiphosAbsent(error);
    if (!reference.isEmpty()) {
        m_onBus = true;
        const bool shownAlready = m_startedWith && m_latest && m_latest->text == *m_startedWith;
        m_state = State::Unknown;
        m_startedWith.reset();
        // A start shows its own reading; only a later one is sent.
        if (m_latest && !shownAlready)
            deliver(*m_latest);
        m_latest.reset();
        return;
    }
    if (m_state == State::Asking) {
        if (absent) {
            m_onBus = false;
            startXiphos();
            return;
        }
        // On the bus but not answering yet (it is starting): wait for it as for our own start.
        m_state = State::Waiting;
        m_waiting.start();
    }
    if (m_state == State::Waiting)
        m_poll.start();
}

void XiphosBridge::startXiphos()
{
    const Reading reading = *m_latest;
    if (m_program.isEmpty()) {
        m_state = State::Unknown;
        m_latest.reset();
        m_reader.showReading(reading.text,
                             QStringLiteral("Xiphos is not installed: install the package xiphos"));
        return;
    }
    // Started with the verse list, Xiphos fills it and shows the first verse.
    const QString list = QString::fromStdString(xiphosReferences(reading.spans)->verseList);
    if (!m_start(m_program, {list})) {
        m_state = State::Unknown;
        m_latest.reset();
        m_reader.showReading(reading.text, QStringLiteral("Xiphos could not be started"));
        return;
    }
    m_startedWith = reading.text;
    m_state = State::Waiting;
    m_waiting.start();
    m_poll.start();
}

void XiphosBridge::deliver(const Reading &reading)
{
    // The verse list first: a range fills it and leaves the text pane; then the first chapter,
    // which moves the text pane and leaves the list.
    const XiphosReferences references = *xiphosReferences(reading.spans);
    QDBusMessage list = remoteCall(QStringLiteral("setCurrentReference"));
    list << QString::fromStdString(references.verseList);
    QDBusMessage chapter = remoteCall(QStringLiteral("setCurrentReference"));
    chapter << QString::fromStdString(references.firstChapter);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(list), &m_calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [this, chapter, reading](QDBusPendingCallWatcher *call) {
                         call->deleteLater();
                         const QString error = call->isError() ? call->error().name() : QString();
                         // Xiphos has just gone: start it with this reading after all.
                         if (xiphosAbsent(error) && m_state == State::Unknown) {
                             m_latest = reading;
                             m_onBus = false;
                             startXiphos();
                             return;
                         }
                         m_bus.send(chapter);
                     });
}

void XiphosBridge::giveUp()
{
    m_poll.stop();
    m_state = State::Unknown;
    m_startedWith.reset();
    if (m_latest) {
        const QString text = m_latest->text;
        m_latest.reset();
        m_reader.showReading(text, QStringLiteral("Xiphos did not answer in time"));
    }
}

} // namespace bridges
