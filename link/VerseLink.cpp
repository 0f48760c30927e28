// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "VerseLink.h"

#include "reading/GoToMacro.h"
#include "reading/ServiceNames.h"
#include "schedule/Readings.h"

namespace verselink {

std::string launchCommand(std::string_view qvDir)
{
    return std::string(qvDir) + "\\qvwin.exe";
}

std::string fallbackCommand(std::string_view qvDir)
{
    return std::string(qvDir) + "\\QVWIN";
}

VersePresses::VersePresses(platform::TDdeClientConv &conversation,
                           platform::ProgramLauncher &launcher, PressSource source)
    : m_conversation(conversation)
    , m_launcher(launcher)
    , m_source(std::move(source))
{
}

VersePresses::~VersePresses()
{
    // An open under way would otherwise report to us.
    if (m_running)
        m_conversation.closeLink();
}

void VersePresses::press()
{
    ++m_waiting;
    if (!m_running)
        startNext();
}

void VersePresses::startNext()
{
    if (m_waiting == 0) {
        Q_EMIT idle();
        return;
    }
    --m_waiting;
    m_running = true;
    m_launcher.winExec(launchCommand(m_source.qvDir()), platform::SW_SHOWNORMAL, this,
                       [this](unsigned) { launched(); });
}

void VersePresses::launched()
{
    // 29 February has no reading to show.
    if (m_source.selectedRow() == schedule::LeapDayText) {
        finished();
        return;
    }

    m_conversation.setConnectMode(platform::ddeManual);
    m_conversation.closeLink();
    m_conversation.setServiceApplication(fallbackCommand(m_source.qvDir()));
    m_macro = QByteArray::fromStdString(reading::goToMacro(m_source.caption().toStdString()));
    m_conversation.setLink(QString::fromLatin1(reading::Service),
                           QString::fromLatin1(reading::Topic));
    m_conversation.openLink([this](bool opened) {
        if (opened)
            m_conversation.executeMacro(m_macro);
        m_conversation.closeLink();
        finished();
    });
}

void VersePresses::finished()
{
    m_running = false;
    startNext();
}

} // namespace verselink
