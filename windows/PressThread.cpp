// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "PressThread.h"

#include "link/PressSequence.h"
#include "platform/win32/DdeInstance.h"
#include "platform/win32/ProgramStart.h"
#include "platform/win32/TDdeClientConv.h"
#include "reading/ServiceNames.h"

#include <algorithm>

namespace win32ui {
namespace {

// The press's steps over DDEML and the system's program start. Every answer comes before the
// call returns.
class RealSystem final : public verselink::PressSystem {
public:
    // The conversation gets the same `start` as winExec, so a program started through it waits by
    // the same rule and draws on the same budget. The callback holds `this`, so the object must
    // stay where it was built.
    RealSystem(const PressThread &thread, platform::DdeInstance &instance)
        : m_thread(thread)
        , m_instance(instance)
        , m_conversation(instance, [this](const std::string &command, int show) {
            return start(command, show);
        })
    {
    }

    // The budget of the press that begins now.
    void beginPress() { m_deadline = GetTickCount64() + PressThread::PressBudget.count(); }

    // Each of these three takes a fresh copy under the lock, so a change in the window during a
    // press shows in later reads.
    std::string qvDir() override { return m_thread.state().qvDir; }
    std::string caption() override { return m_thread.state().caption; }
    std::string selectedRow() override { return m_thread.state().row; }

    void winExec(const std::string &commandLine, int showCommand,
                 std::function<void(unsigned)> done) override
    {
        done(start(commandLine, showCommand));
    }
    void setConnectModeManual() override { m_conversation.setConnectMode(platform::ddeManual); }
    void closeLink() override { m_conversation.closeLink(); }
    void setServiceApplication(const std::string &command) override
    {
        m_conversation.setServiceApplication(command);
    }
    void setLink(std::string_view service, std::string_view topic) override
    {
        m_conversation.setLink(std::string(service), std::string(topic));
    }
    void openLink(std::function<void(bool)> done) override { done(m_conversation.openLink()); }
    void executeMacro(const std::string &macro) override { m_conversation.executeMacro(macro); }

private:
    // WinExec, waiting until a server of the readings' service registers, the program ends, or
    // the press's budget is spent.
    unsigned start(const std::string &command, int show)
    {
        // The count is taken before the start, so servers already registered do not end the wait:
        // with 2 before, it takes a third.
        const unsigned before = m_instance.registrations(reading::Service);
        const ULONGLONG now = GetTickCount64();
        // The ticks are unsigned, so a passed deadline must give 0 rather than wrap round. For a
        // press begun at 1000 the deadline is 6000: a start at 4500 may wait 1500 ms, one at 7000
        // not at all.
        const auto left = std::chrono::milliseconds(m_deadline > now ? m_deadline - now : 0);
        return platform::startProgram(
            command, show,
            [this, before] { return m_instance.registrations(reading::Service) > before; }, left);
    }

    const PressThread &m_thread;
    platform::DdeInstance &m_instance;
    platform::TDdeClientConv m_conversation;
    ULONGLONG m_deadline = 0;
};

} // namespace

unsigned PressThread::start()
{
    // The wake event resets itself after releasing a wait; the ready event stays set once
    // signalled.
    m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, &PressThread::run, this, 0, nullptr);
    if (!thread)
        return static_cast<unsigned>(GetLastError());
    // Closing the handle does not stop the thread.
    CloseHandle(thread);
    // `serve` stores m_error before it signals, so the value read after this wait is the final
    // one.
    WaitForSingleObject(m_ready, INFINITE);
    return m_error;
}

void PressThread::showWindowState(std::string qvDir, std::string caption, std::string row)
{
    const std::lock_guard lock(m_mutex);
    // The three texts change under one lock, so a single call of `state` cannot mix old and new
    // ones.
    m_state = {std::move(qvDir), std::move(caption), std::move(row)};
}

PressThread::State PressThread::state() const
{
    const std::lock_guard lock(m_mutex);
    return m_state;
}

void PressThread::press()
{
    // The count rises before the signal; the other way round, the thread could wake, find nothing
    // pending and go back to waiting.
    ++m_pending;
    SetEvent(m_wake);
}

DWORD WINAPI PressThread::run(void *self)
{
    // The thread uses this object for as long as it runs, and the loop in `serve` has no exit, so
    // the object must outlive it.
    static_cast<PressThread *>(self)->serve();
    return 0;
}

void PressThread::serve()
{
    // The instance is made here and not in `start`, because DDEML ties an instance and its
    // conversations to the thread that initialised it.
    platform::DdeInstance instance;
    m_error = instance.error();
    SetEvent(m_ready);
    if (m_error != 0)
        return;
    RealSystem system(*this, instance);
    verselink::PressSequence presses(system, [] {});
    for (;;) {
        // The thread's windows (the DDE library's) get their messages while nothing is pressed.
        platform::waitUntil([this] { return m_pending.load() > 0; }, m_wake,
                            std::chrono::hours(24));
        // The exchange takes all waiting presses at once: 3 made during a running press become
        // three turns here, and later ones count towards the next round.
        for (unsigned pending = m_pending.exchange(0); pending > 0; --pending) {
            // The budget starts with each press's own turn, so time spent queueing does not use it
            // up.
            system.beginPress();
            presses.press();
        }
    }
}

} // namespace win32ui
