// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TDdeClientConv.h"

#include "platform/dde/ConversationOpen.h"
#include "platform/dde/DdeNames.h"

namespace platform {

// Keeps one link at a time: setLink stores the names, openLink asks the transport and, through
// openConversation, may launch the server and ask again, and executeMacro sends on the result.
// Answers can come late, so each open carries a number that its callbacks compare with m_open. A
// conversation waits in m_connected until finishOpen moves it to m_conversation. The transport and
// launcher are held by reference and must outlive this object.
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

void TDdeClientConv::setServiceApplication(std::string command)
{
    m_serviceApplication = std::move(command);
}

bool TDdeClientConv::setLink(const QString &service, const QString &topic)
{
    closeLink();
    m_service = service;
    m_topic = topic;
    if (m_connectMode == ddeAutomatic)
        openLink([](bool) {});
    // An automatic open reports true only if the answer came before openLink returned; otherwise
    // it may still succeed later.
    return m_connectMode == ddeManual || isOpen();
}

void TDdeClientConv::openLink(Opened done)
{
    if (isOpen() || m_opening || (m_service.isEmpty() && m_topic.isEmpty())) {
        done(false);
        return;
    }
    m_opening = true;
    const unsigned open = ++m_open;
    // Each answer goes on only while the open it belongs to is still wanted.
    const ConversationOpenSteps steps{
        [this, open](std::function<void(bool)> report) {
            m_transport.connect(m_service, m_topic, &m_context,
                                [this, open, report = std::move(report)](
                                    std::unique_ptr<DdeConversation> conversation) {
                                    // If open 1 is abandoned, closeLink raises m_open to 2, and
                                    // the late answer stops here; its conversation is destroyed
                                    // with the parameter, which ends it.
                                    if (open != m_open)
                                        return;
                                    m_connected = std::move(conversation);
                                    report(m_connected != nullptr);
                                });
        },
        [this, open](const std::string &command, std::function<void(unsigned)> report) {
            m_launcher.winExec(command, SW_SHOWMINNOACTIVE, &m_context,
                               [this, open, report = std::move(report)](unsigned result) {
                                   if (open == m_open)
                                       report(result);
                               });
        }};
    // The final bool is ignored because m_connected already tells the outcome: null after a failed
    // last attempt.
    openConversation(
        steps, m_serviceApplication, m_service.toStdString(), m_topic.toStdString(),
        [this, done = std::move(done)](bool) { finishOpen(std::move(m_connected), done); });
}

void TDdeClientConv::finishOpen(std::unique_ptr<DdeConversation> conversation, const Opened &done)
{
    // Cleared before done runs, so that done can call openLink again after a failure.
    m_opening = false;
    if (conversation) {
        m_dataFormat = conversation->dataFormat();
        m_conversation = std::move(conversation);
    }
    done(m_conversation != nullptr);
}

void TDdeClientConv::closeLink()
{
    // Raising the number cuts off the callbacks still to come; without it an old answer could fill
    // m_connected for a new link.
    if (m_opening) {
        m_opening = false;
        ++m_open;
    }
    m_connected.reset();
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
    // Without a NUL the whole array is sent; with one, "ab", NUL, "cd" becomes "ab" and a single
    // NUL.
    QByteArray data = end < 0 ? macro : macro.first(end);
    data.append('\0');
    return m_conversation->execute(data, m_dataFormat);
}

} // namespace platform
