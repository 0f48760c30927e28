// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "PressSequence.h"

#include "platform/exec/ShowCommand.h"
#include "reading/GoToMacro.h"
#include "reading/ServiceNames.h"
#include "schedule/Readings.h"

#include <utility>

namespace verselink {

// Runs presses one at a time as a chain of callbacks: startNext launches the program, launched
// holds the conversation, and finished returns to startNext until the count of waiting presses is
// 0 and idle is reported. m_running stays set across the gaps between callbacks, which keeps a
// second press from starting in them.
std::string launchCommand(std::string_view qvDir)
{
    return std::string(qvDir) + "\\qvwin.exe";
}

std::string fallbackCommand(std::string_view qvDir)
{
    return std::string(qvDir) + "\\QVWIN";
}

PressSequence::PressSequence(PressSystem &system, std::function<void()> idle)
    : m_system(system)
    , m_idle(std::move(idle))
{
}

void PressSequence::press()
{
    ++m_waiting;
    if (!m_running)
        startNext();
}

void PressSequence::abandon()
{
    // Remembered because the flag is cleared before closeLink is called.
    const bool wasRunning = m_running;
    m_waiting = 0;
    m_running = false;
    // An open under way would otherwise report to us.
    if (wasRunning)
        m_system.closeLink();
}

void PressSequence::startNext()
{
    if (m_waiting == 0) {
        m_idle();
        return;
    }
    // A press under way is no longer counted as waiting: one more press during it makes m_waiting
    // 1, and finished brings it back to 0.
    --m_waiting;
    m_running = true;
    m_system.winExec(launchCommand(m_system.qvDir()), platform::SW_SHOWNORMAL,
                     [this](unsigned) { launched(); });
}

void PressSequence::launched()
{
    // 29 February has no reading to show.
    if (m_system.selectedRow() == schedule::LeapDayText) {
        finished();
        return;
    }

    m_system.setConnectModeManual();
    m_system.closeLink();
    m_system.setServiceApplication(fallbackCommand(m_system.qvDir()));
    // Built before the open and captured by value, so a caption that changes while the connect is
    // pending does not alter this press.
    const std::string macro = reading::goToMacro(m_system.caption());
    m_system.setLink(reading::Service, reading::Topic);
    m_system.openLink([this, macro](bool opened) {
        if (opened)
            m_system.executeMacro(macro);
        m_system.closeLink();
        finished();
    });
}

void PressSequence::finished()
{
    m_running = false;
    startNext();
}

} // namespace verselink
