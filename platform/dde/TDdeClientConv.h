// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/DdeTransport.h"
#include "platform/exec/ProgramLauncher.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace platform {

enum TDataMode { ddeAutomatic, ddeManual };

// The client side of a DDE-style conversation: a service and a topic, the command that starts
// the server when it is not there, and at most one open conversation.
class TDdeClientConv {
public:
    TDdeClientConv(DdeTransport &transport, ProgramLauncher &launcher);
    // Closes the conversation.
    ~TDdeClientConv();

    TDdeClientConv(const TDdeClientConv &) = delete;
    TDdeClientConv &operator=(const TDdeClientConv &) = delete;

    TDataMode connectMode() const { return m_connectMode; }
    // Stores the mode. In ddeManual mode nothing opens a conversation but openLink.
    void setConnectMode(TDataMode mode);

    // The command that openLink runs when no server answers; "" means DdeService + " " +
    // DdeTopic. Kept as the bytes it was given: a folder name need not be UTF-8.
    const std::string &serviceApplication() const { return m_serviceApplication; }
    void setServiceApplication(std::string command);

    QString ddeService() const { return m_service; }
    QString ddeTopic() const { return m_topic; }

    // Closes the conversation and stores the two names. In ddeManual mode returns true; in
    // ddeAutomatic mode opens the link and returns whether it opened at once.
    bool setLink(const QString &service, const QString &topic);

    // Receives whether a conversation is open at the end of openLink.
    using Opened = std::function<void(bool opened)>;

    // Opens a conversation on DdeService and DdeTopic, and tells `done` whether one is open.
    // Reports false, changing nothing, when one is open (or opening) already or both names are
    // empty. When no server answers and DdeService or ServiceApplication is not empty, runs
    // ServiceApplication (or DdeService + " " + DdeTopic) with SW_SHOWMINNOACTIVE and, if that
    // started (above 31), asks once more. Nothing waits: each step follows the answer of the
    // one before, from the event loop (or at once when the answer is at hand). A close, a new
    // link or the end of this object while the open is under way abandons it, and `done` is
    // not called.
    void openLink(Opened done);

    // Ends an open conversation (or abandons one being opened), then empties DdeService and
    // DdeTopic. ServiceApplication stays.
    void closeLink();

    bool isOpen() const { return m_conversation != nullptr; }
    bool isOpening() const { return m_opening; }
    // The open conversation's data format, or CF_TEXT when none is open.
    quint32 dataFormat() const { return m_dataFormat; }

    // Sends `macro`, up to its first NUL, and one NUL as the data of an execute transaction
    // in the conversation's data format. Never waits for the outcome. Returns false when no
    // conversation is open, else whether the transport took it.
    bool executeMacro(const QByteArray &macro);

private:
    // The open's last step (its others are openConversation's).
    void finishOpen(std::unique_ptr<DdeConversation> conversation, const Opened &done);

    DdeTransport &m_transport;
    ProgramLauncher &m_launcher;
    TDataMode m_connectMode = ddeAutomatic;
    std::string m_serviceApplication;
    QString m_service;
    QString m_topic;
    std::unique_ptr<DdeConversation> m_conversation;
    std::unique_ptr<DdeConversation> m_connected; // the open's last answer, until it ends
    quint32 m_dataFormat;
    bool m_opening = false;
    unsigned m_open = 0; // counts opens; an answer to an earlier one is dropped
    // Answers are delivered only while this lives; destroyed first.
    QObject m_context;
};

} // namespace platform
