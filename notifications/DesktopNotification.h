// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// One notification of the program's at a time on the desktop's notification server
// (org.freedesktop.Notifications on the session bus), with one action, which is its default
// action too. Nothing waits for the server: the calls are sent and their answers come later.
// Without a bus, without a server, or with one that refuses, nothing is shown; that is said
// once on standard error in a run, never more.
class DesktopNotification : public QObject {
    Q_OBJECT

public:
    // `appName` and `appIcon` name the program to the server; `desktopEntry` is the name of
    // its desktop entry without ".desktop", for servers that look the program up by it.
    DesktopNotification(QDBusConnection bus, QString appName, QString appIcon, QString desktopEntry,
                        QObject *parent = nullptr);
    // Takes the notification off the desktop.
    ~DesktopNotification() override;

    // Shows `summary` and `body` with the action `actionLabel`, in place of the notification
    // shown before, if any.
    void show(const QString &summary, const QString &body, const QString &actionLabel);
    // Takes the notification shown off the desktop; nothing when none is.
    void withdraw();

Q_SIGNALS:
    // The user chose the action, or the notification itself.
    void actionInvoked();

private Q_SLOTS:
    // Slots by name: the bus connects its signals to no other kind.
    void onActionInvoked(uint id, const QString &actionKey);
    void onClosed(uint id, uint reason);

private:
    // Asks the server to take the notification `id` off, without waiting for its answer.
    void close(uint id);
    void tellUnavailable(const QString &why);

    QDBusConnection m_bus;
    QString m_appName;
    QString m_appIcon;
    QString m_desktopEntry;
    // The server's id of the notification on show, 0 for none.
    uint m_shown = 0;
    // Counts the show calls, so that an answer that comes after a newer call or a withdrawal
    // is known for stale.
    unsigned m_calls = 0;
    bool m_toldUnavailable = false;
};
