// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace platform {

// What a launcher learns from the session bus about the programs it started: which connection
// came to own a well-known name, and which process that connection is. A launcher that is
// handed none waits for no program.
class ReadinessProbe : public QObject {
    Q_OBJECT

public:
    // Starts watching for claims, at a launcher's first start, so that a program that never
    // starts one is not woken by every name on the bus. Returns whether claims can be seen at
    // all; a probe that cannot see them is never waited on. Calling it again changes nothing.
    virtual bool arm() = 0;

    // Asks whether `name` has an owner now; `answer` comes from the event loop, and only while
    // `context` lives. An answer that cannot be had counts as no owner.
    virtual void askOwner(const QString &name, QObject *context,
                          std::function<void(bool owned)> answer) = 0;

    // Asks which process the connection `owner` (a unique name, ":1.42") is; `answer` comes as
    // above, and not at all when it cannot be had.
    virtual void askProcess(const QString &owner, QObject *context,
                            std::function<void(qint64 pid)> answer) = 0;

Q_SIGNALS:
    // The connection `owner` has come to own the well-known name `name`.
    void nameClaimed(const QString &name, const QString &owner);
};

} // namespace platform
