// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/DdeTransport.h"

#include <QDBusConnection>
#include <QObject>

#include <chrono>

namespace platform {

// Conversations over a D-Bus connection, as docs/dde-over-dbus.md lays down. Nothing is sent
// with auto-start: a server that is not running is not started by the bus.
class DBusDdeTransport final : public DdeTransport {
public:
    // Connect waits at most `connectTimeout` for a server's answer; a name that nobody owns
    // fails at once. A conversation that a server opens for a connect that was given up (too
    // late, or its context gone) is ended as soon as it comes.
    explicit DBusDdeTransport(QDBusConnection bus,
                              std::chrono::milliseconds connectTimeout = std::chrono::seconds(1));

    // Gives nullptr when the service has no bus name, nobody owns it, the server refuses the
    // topic, answers with anything but a format and a conversation, or not in time.
    void connect(const QString &service, const QString &topic, QObject *context,
                 Connected done) override;

private:
    QDBusConnection m_bus;
    std::chrono::milliseconds m_connectTimeout;
    // The connects whose answers are still to come; they end with the transport.
    QObject m_calls;
};

} // namespace platform
