// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// One open conversation with a server. Destroying it ends the conversation; whatever the
// server sends afterwards is ignored.
class DdeConversation {
public:
    virtual ~DdeConversation() = default;
    // The conversation's data format, as its server reported it at connect.
    virtual quint32 dataFormat() const = 0;
    // Hands `data` to the server as one execute transaction in `format`, without an item, and
    // returns without waiting for the outcome. Returns whether the transport took it.
    virtual bool execute(const QByteArray &data, quint32 format) = 0;
};

// How conversations come about; tests put their own in place.
class DdeTransport {
public:
    // Receives the conversation, or nullptr when there is no such server or it refused.
    using Connected = std::function<void(std::unique_ptr<DdeConversation>)>;

    virtual ~DdeTransport() = default;
    // Asks the server of `service` for `topic` and hands the answer to `done`. Never waits:
    // `done` comes from the event loop, or before connect returns when there is nobody to ask.
    // It is never called once `context` has been destroyed.
    virtual void connect(const QString &service, const QString &topic, QObject *context,
                         Connected done) = 0;
};

} // namespace platform
