// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Bridge.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace bridges {

bool startDetached(const QString &program, const QStringList &arguments)
{
    // QProcess runs the program itself (fork and exec, no shell) and lets go of it at once.
    return QProcess::startDetached(program, arguments);
}

QString installedProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

BridgeService::BridgeService(QDBusConnection bus, ReadingHandler onReading,
                             std::function<bool()> stillNeeded, std::chrono::milliseconds idle)
    : m_server(bus, [this](const QString &text) { return take(text); })
    , m_onReading(std::move(onReading))
    , m_stillNeeded(std::move(stillNeeded))
{
    m_idle.setInterval(idle);
    QObject::connect(&m_idle, &QTimer::timeout, [this] {
        if (!m_stillNeeded())
            QCoreApplication::exit(0);
    });
}

platform::DdeServer::StartResult BridgeService::start()
{
    const auto result = m_server.start();
    if (result == platform::DdeServer::StartResult::Serving)
        m_idle.start();
    return result;
}

bool BridgeService::take(const QString &text)
{
    std::optional<std::vector<reading::ChapterSpan>> spans =
        reading::chapterSpans(text.toStdString());
    if (!spans)
        return false;
    // Handed on after the answer has gone out: the program behind the bridge may take its time.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, reading = Reading{text, std::move(*spans)}] {
            m_idle.start();
            m_onReading(reading);
        },
        Qt::QueuedConnection);
    return true;
}

int serve(QCoreApplication &application, BridgeService &service, const char *name)
{
    platform::DdeServer::startOnceTheLoopRuns(
        [&service] { return service.start(); },
        [name](platform::DdeServer::StartResult) {
            std::fprintf(
                stderr, "%s: cannot serve on the session bus; readings cannot be received\n", name);
            QCoreApplication::exit(1);
        });
    return application.exec();
}

} // namespace bridges
