// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/exec/ReadinessProbe.h"

#include <QDBusConnection>

namespace platform {

// The readiness probe on a bus connection: the program's own, so that waiting for a start
// costs no connection of its own. Armed when the connection is and the bus daemon's claims
// could be subscribed to; the subscription comes before any question asked afterwards, since
// the bus handles a connection's messages in order.
class SessionBusReadiness final : public ReadinessProbe {
    Q_OBJECT

public:
    explicit SessionBusReadiness(QDBusConnection bus);
    ~SessionBusReadiness() override;

    bool arm() override;
    void askOwner(const QString &name, QObject *context,
                  std::function<void(bool owned)> answer) override;
    void askProcess(const QString &owner, QObject *context,
                    std::function<void(qint64 pid)> answer) override;

private Q_SLOTS:
    void nameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    QDBusConnection m_bus;
    bool m_asked = false;
    bool m_armed = false;
};

} // namespace platform
