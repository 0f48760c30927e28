// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TDdeClientConv.h"

#include "platform/dde/DdeNames.h"

namespace platform {

TDdeClientConv::TDdeClientConv(DdeTransport &transport, ProgramLauncher &launcher)
    : m_transport(transport)
    , m_launcher(launcher)
    , m_dataFormat(CF_TEXT)
{
}

TDdeClientConv::~TDdeClientConv()
{
    closeLink();
}

void TDdeClientConv::setConnectMode(TDataMode mode)
{
    m_connectMode = mode;
}

void TDdeClientConv::setServiceApplication(const QString &command)
{
    m_serviceApplication = command;
}

bool TDdeClientConv::setLink(const QString &service, const QString &topic)
{
    closeLink();
    m_service = service;
    m_topic = topic;
    if (m_connectMode == ddeAutomatic)
        return openLink();
    return true;
}

bool TDdeClientConv::openLink()
{
    if (isOpen())
        return false;
    if (m_service.isEmpty() && m_topic.isEmpty())
        return false;

    std::unique_ptr<DdeConversation> conversation = m_transport.connect(m_service, m_topic);
    if (!conversation && (!m_service.isEmpty() || !m_serviceApplication.isEmpty())) {
        const QString command = m_serviceApplication.isEmpty()
            ? m_service + QLatin1Char(' ') + m_topic
            : m_serviceApplication;
        // One start and one more attempt, at once: the launcher returns when the server is
        // ready, and waiting longer here would only hold up the window.
        if (m_launcher.winExec(command.toStdString(), SW_SHOWMINNOACTIVE) > 31)
            conversation = m_transport.connect(m_service, m_topic);
    }
    if (!conversation)
        return false;

    m_dataFormat = conversation->dataFormat();
    m_conversation = std::move(conversation);
    return true;
}

void TDdeClientConv::closeLink()
{
    m_conversation.reset();
    m_dataFormat = CF_TEXT;
    m_service.clear();
    m_topic.clear();
}

bool TDdeClientConv::executeMacro(const QByteArray &macro)
{
    if (!isOpen())
        return false;
    // The macro is a C string: it ends at its first NUL, and the NUL travels with it.
    const qsizetype end = macro.indexOf('\0');
    QByteArray data = end < 0 ? macro : macro.first(end);
    data.append('\0');
    return m_conversation->execute(data, m_dataFormat);
}

} // namespace platform
