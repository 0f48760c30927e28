// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TDdeClientConv.h"

#include "platform/dde/ConversationOpen.h"

#include <windows.h>

#include <ddeml.h>

namespace platform {

// Keeps one DDE conversation as a client, from naming the server to sending it macros. setLink
// stores the names and, in automatic mode, has openLink run openConversation, which is given
// connect and the launcher as its steps. closeLink undoes all of it, and runs before a new link
// and on destruction. The DdeInstance is held by reference and must outlive this object, as
// closing still needs its id.
TDdeClientConv::TDdeClientConv(DdeInstance &instance, Launcher launcher)
    : m_instance(instance)
    , m_launcher(std::move(launcher))
{
}

TDdeClientConv::~TDdeClientConv()
{
    closeLink();
}

bool TDdeClientConv::setLink(const std::string &service, const std::string &topic)
{
    // Must come before the names are stored, because closeLink clears them.
    closeLink();
    m_service = service;
    m_topic = topic;
    if (m_connectMode == ddeAutomatic)
        openLink();
    // In manual mode nothing has been opened yet, and storing the names counts as success.
    return m_connectMode == ddeManual || isOpen();
}

bool TDdeClientConv::connect()
{
    const DWORD id = m_instance.id();
    // Handles are made only when missing, so a repeated attempt uses the same ones and closeLink
    // has one of each to free.
    if (!m_serviceHandle)
        m_serviceHandle = DdeCreateStringHandleA(id, m_service.c_str(), CP_WINANSI);
    if (!m_topicHandle)
        m_topicHandle = DdeCreateStringHandleA(id, m_topic.c_str(), CP_WINANSI);
    m_conversation =
        DdeConnect(id, static_cast<HSZ>(m_serviceHandle), static_cast<HSZ>(m_topicHandle), nullptr);
    return m_conversation != nullptr;
}

bool TDdeClientConv::openLink()
{
    // An id of 0 means the DDE library was not set up. After closeLink both names are empty, so a
    // new setLink is needed before opening again.
    if (isOpen() || (m_service.empty() && m_topic.empty()) || m_instance.id() == 0)
        return false;
    const ConversationOpenSteps steps{
        [this](std::function<void(bool)> report) { report(connect()); },
        [this](const std::string &command, std::function<void(unsigned)> report) {
            report(m_launcher(command, SW_SHOWMINNOACTIVE));
        }};
    // Every step answers before it returns.
    openConversation(steps, m_serviceApplication, m_service, m_topic, [](bool) {});
    // The callback above drops its result; the conversation that connect() stored gives the
    // answer.
    return isOpen();
}

void TDdeClientConv::closeLink()
{
    if (m_conversation)
        DdeDisconnect(static_cast<HCONV>(m_conversation));
    m_conversation = nullptr;
    const DWORD id = m_instance.id();
    if (m_serviceHandle)
        DdeFreeStringHandle(id, static_cast<HSZ>(m_serviceHandle));
    if (m_topicHandle)
        DdeFreeStringHandle(id, static_cast<HSZ>(m_topicHandle));
    m_serviceHandle = m_topicHandle = nullptr;
    m_service.clear();
    m_topic.clear();
}

bool TDdeClientConv::executeMacro(const std::string &macro)
{
    if (!isOpen())
        return false;
    // The macro is a C string: it ends at its first NUL, and the NUL travels with it.
    const std::string data = macro.substr(0, macro.find('\0'));
    DWORD result = 0;
    // The library copies the data; the transaction's outcome is never looked at.
    const HDDEDATA started = DdeClientTransaction(
        reinterpret_cast<LPBYTE>(const_cast<char *>(data.c_str())),
        static_cast<DWORD>(data.size() + 1), static_cast<HCONV>(m_conversation), nullptr, CF_TEXT,
        XTYP_EXECUTE, TIMEOUT_ASYNC, &result);
    // Tells only that the transaction was started, not that the server carried out the macro.
    return started != nullptr;
}

} // namespace platform
