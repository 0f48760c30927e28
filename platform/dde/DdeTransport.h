// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QByteArray>
#include <QString>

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
    virtual ~DdeTransport() = default;
    // Asks the server of `service` for `topic`. Returns the conversation, or nullptr when
    // there is no such server or it refused the topic.
    virtual std::unique_ptr<DdeConversation> connect(const QString &service,
                                                     const QString &topic) = 0;
};

} // namespace platform
