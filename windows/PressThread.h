// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace win32ui {

// The verse button's presses, on a thread of their own with its own DDE instance: starting a
// program waits for it, and a connect waits for the servers' answers, so the window's thread
// never runs a step and never freezes. The steps are the shared PressSequence's over the real
// system (platform/win32); presses run one after another in the order they were made. The
// thread is never waited for: the program may end in the middle of a press, and the programs
// already started keep running.
class PressThread {
public:
    // How long a press waits, in all, for the programs it starts to begin serving.
    static constexpr std::chrono::milliseconds PressBudget{5000};

    // Starts the thread and its DDE instance, and returns once the instance is set up: 0, or
    // the DDE management library's error.
    unsigned start();

    // What a press reads from the window, each time the window changes it.
    void showWindowState(std::string qvDir, std::string caption, std::string row);

    // A press of the verse button; returns at once.
    void press();

    // The window state, for the thread.
    struct State {
        std::string qvDir;
        std::string caption;
        std::string row;
    };
    State state() const;

private:
    static DWORD WINAPI run(void *self);
    void serve();

    mutable std::mutex m_mutex;
    State m_state;
    std::atomic<unsigned> m_pending{0};
    HANDLE m_wake = nullptr;
    HANDLE m_ready = nullptr;
    unsigned m_error = 0;
};

} // namespace win32ui
