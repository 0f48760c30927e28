// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/win32/DdeInstance.h"

#include <functional>
#include <string>

namespace platform {

enum TDataMode { ddeAutomatic, ddeManual };

// The client side of a DDE conversation over the DDE management library: a service and a
// topic, the command that starts the server when it is not there, and at most one open
// conversation, in CF_TEXT. The same component as the Linux build's, with the system's calls
// in place of its transport: every call answers before it returns, so it belongs on a thread
// that may wait (the window's never does).
class TDdeClientConv {
public:
    // Starts a command line with a show command and returns WinExec's result, once a
    // conversation with the program may follow.
    using Launcher = std::function<unsigned(const std::string &commandLine, int showCommand)>;

    TDdeClientConv(DdeInstance &instance, Launcher launcher);
    // Closes the conversation.
    ~TDdeClientConv();
    TDdeClientConv(const TDdeClientConv &) = delete;
    TDdeClientConv &operator=(const TDdeClientConv &) = delete;

    TDataMode connectMode() const { return m_connectMode; }
    void setConnectMode(TDataMode mode) { m_connectMode = mode; }

    // The command that openLink runs when no server answers; "" means DdeService + " " +
    // DdeTopic.
    const std::string &serviceApplication() const { return m_serviceApplication; }
    void setServiceApplication(std::string command) { m_serviceApplication = std::move(command); }

    const std::string &ddeService() const { return m_service; }
    const std::string &ddeTopic() const { return m_topic; }

    // Closes the conversation and stores the two names (ANSI). In ddeManual mode returns true;
    // in ddeAutomatic mode opens the link and returns whether it opened.
    bool setLink(const std::string &service, const std::string &topic);

    // Connects to DdeService and DdeTopic (DdeConnect) by openConversation's steps: when no
    // server answers, runs ServiceApplication (or DdeService + " " + DdeTopic) with
    // SW_SHOWMINNOACTIVE and, if that started, connects once more. Returns false, changing
    // nothing, when a conversation is open already or both names are empty; else whether a
    // conversation is open.
    bool openLink();

    // Ends an open conversation (DdeDisconnect) and the names handed to the library, then
    // empties DdeService and DdeTopic. ServiceApplication stays.
    void closeLink();

    bool isOpen() const { return m_conversation != nullptr; }

    // Sends `macro`, up to its first NUL, and one NUL as the data of an asynchronous execute
    // transaction in CF_TEXT, without an item (DdeClientTransaction, TIMEOUT_ASYNC). Never
    // waits for the outcome. Returns false when no conversation is open, else whether the
    // library took it.
    bool executeMacro(const std::string &macro);

private:
    bool connect();

    DdeInstance &m_instance;
    Launcher m_launcher;
    TDataMode m_connectMode = ddeAutomatic;
    std::string m_serviceApplication;
    std::string m_service;
    std::string m_topic;
    void *m_conversation = nullptr;  // HCONV
    void *m_serviceHandle = nullptr; // HSZ
    void *m_topicHandle = nullptr;   // HSZ
};

} // namespace platform
