// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ServedProgram.h"

#include "bible-programs/first-stage/SoloStart.h"
#include "platform/dde/DdeNames.h"
#include "reading/GoToMacro.h"
#include "reading/ServiceNames.h"

#include <QDBusConnectionInterface>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace served {

// Decides whether this start may serve the readings, and then serves them. SingleInstance::arrive
// looks for an owner of the service's name on the bus or, without a bus, takes a lock that it
// keeps in m_noBusLock until destruction. ReadingServer registers take for the one topic; each
// execute there is turned into a reading, handed to the handler, and answered with the handler's
// verdict.
SingleInstance::SingleInstance(std::string program)
    : m_program(std::move(program))
{
}

SingleInstance::~SingleInstance()
{
    // -1 marks that no lock is held; 0 is a valid descriptor, hence the comparison with >=.
    if (m_noBusLock >= 0)
        ::close(m_noBusLock);
}

Arrival SingleInstance::arrive(const QDBusConnection &bus)
{
    if (bus.isConnected()) {
        const QString busName = platform::ddeBusName(QString::fromLatin1(reading::Service));
        // This asks who owns the name and claims nothing itself.
        return bus.interface()->isServiceRegistered(busName) ? Arrival::AnotherServes
                                                             : Arrival::OnTheBus;
    }
    switch (firststage::takeNoBusLock(m_program, m_noBusLock)) {
    case firststage::LockResult::HeldByAnother:
        return Arrival::AnotherServes;
    case firststage::LockResult::Unavailable:
        std::fprintf(stderr,
                     "%s: no lock can be made for the one instance without a session bus; "
                     "another start will open another window\n",
                     m_program.c_str());
        break;
    case firststage::LockResult::Taken:
        break;
    }
    return Arrival::WithoutBus;
}

ReadingServer::ReadingServer(QDBusConnection bus, ReadingHandler onReading, ExecuteRecord record)
    : m_server(bus, QString::fromLatin1(reading::Service))
    , m_onReading(std::move(onReading))
    , m_record(std::move(record))
{
    m_server.addTopic(
        QString::fromLatin1(reading::Topic),
        [this](const QByteArray &data, quint32 format) { return take(data, format); });
}

platform::DdeServer::StartResult ReadingServer::start()
{
    return m_server.start();
}

bool ReadingServer::take(const QByteArray &data, quint32 format)
{
    // The view gets its length explicitly, so the parser is bounded by the data and not by a NUL.
    // Formats other than CF_TEXT are never parsed.
    const std::optional<std::string> text = format == platform::CF_TEXT
        ? reading::readingFromGoTo(std::string_view(data.constData(), data.size()))
        : std::nullopt;
    // Without a reading the handler is not called and the execute is refused.
    const bool taken = text && m_onReading(QString::fromStdString(*text));
    if (m_record)
        m_record(data, format, taken);
    return taken;
}

} // namespace served
