// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/DdeTransport.h"
#include "platform/exec/ProgramLauncher.h"

#include <QByteArray>
#include <QString>

#include <memory>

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
    // DdeTopic.
    QString serviceApplication() const { return m_serviceApplication; }
    void setServiceApplication(const QString &command);

    QString ddeService() const { return m_service; }
    QString ddeTopic() const { return m_topic; }

    // Closes the conversation and stores the two names. In ddeManual mode returns true; in
    // ddeAutomatic mode opens the link and returns openLink's result.
    bool setLink(const QString &service, const QString &topic);

    // Opens a conversation on DdeService and DdeTopic. Returns false, changing nothing, when
    // one is open already or both names are empty. When no server answers and DdeService or
    // ServiceApplication is not empty, runs ServiceApplication (or DdeService + " " +
    // DdeTopic) with SW_SHOWMINNOACTIVE and, if that started (above 31), asks once more.
    // Returns whether a conversation is open.
    bool openLink();

    // Ends an open conversation, then empties DdeService and DdeTopic. ServiceApplication
    // stays.
    void closeLink();

    bool isOpen() const { return m_conversation != nullptr; }
    // The open conversation's data format, or CF_TEXT when none is open.
    quint32 dataFormat() const { return m_dataFormat; }

    // Sends `macro`, up to its first NUL, and one NUL as the data of an execute transaction
    // in the conversation's data format. Never waits for the outcome. Returns false when no
    // conversation is open, else whether the transport took it.
    bool executeMacro(const QByteArray &macro);

private:
    DdeTransport &m_transport;
    ProgramLauncher &m_launcher;
    TDataMode m_connectMode = ddeAutomatic;
    QString m_serviceApplication;
    QString m_service;
    QString m_topic;
    std::unique_ptr<DdeConversation> m_conversation;
    quint32 m_dataFormat;
};

} // namespace platform
