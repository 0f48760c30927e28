// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/DdeServer.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

#include <functional>
#include <string>

// The shape every program on the other side of the conversation has (the reader, each bridge):
// one instance per session bus and one without a bus, serving the readings that Pelarin sends.

namespace served {

// Whether this start is the one to serve.
enum class Arrival {
    OnTheBus,      // the session bus answers and nothing serves the readings yet
    WithoutBus,    // there is no session bus, and no other instance without one runs
    AnotherServes, // another instance takes the readings: leave at once, showing nothing
};

// The one instance of a served program: asks once, before the program shows anything.
class SingleInstance {
public:
    // `program` names the lock without a bus, as the program's first stage names it.
    explicit SingleInstance(std::string program);
    // Lets go of the lock without a bus, if it was taken.
    ~SingleInstance();

    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // On a connected `bus`: AnotherServes when the readings' service has an owner there, else
    // OnTheBus. With no bus: takes the lock without a bus for as long as this object lives;
    // AnotherServes when another instance holds it, else WithoutBus (also when the lock can be
    // made nowhere, after a line on standard error: one window too many is better than none).
    Arrival arrive(const QDBusConnection &bus);

private:
    std::string m_program;
    int m_noBusLock = -1;
};

// The server of the readings: the service and topic that Pelarin opens, taking GoTo macros.
class ReadingServer {
public:
    // Gets each reading of a well-formed GoTo execute in plain text; its answer is the
    // execute's (false refuses it).
    using ReadingHandler = std::function<bool(const QString &reading)>;
    // Sees every execute, with whether it was taken.
    using ExecuteRecord = std::function<void(const QByteArray &data, quint32 format, bool taken)>;

    ReadingServer(QDBusConnection bus, ReadingHandler onReading, ExecuteRecord record = {});

    // Offers the service now (see platform::DdeServer::start).
    platform::DdeServer::StartResult start();

private:
    bool take(const QByteArray &data, quint32 format);

    platform::DdeServer m_server;
    ReadingHandler m_onReading;
    ExecuteRecord m_record;
};

} // namespace served
