// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ProgramStart.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {
namespace {

// Launches a command line and holds the caller until the new program can be talked to, with the
// thread's messages still handled meanwhile. startProgram turns a failed launch into a result
// through winExecError; otherwise it gives the process handle to waitUntil, so that a program
// ending early ends the wait too.
unsigned winExecError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return 3;
    case ERROR_ACCESS_DENIED:
        return 5;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return 8;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        return 11;
    default:
        return 31;
    }
}

} // namespace

bool waitUntil(const std::function<bool()> &ready, void *handle, std::chrono::milliseconds timeout)
{
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Asked once the queue is empty, since a dispatched message may be what makes it true, and
        // before the deadline test, so that a zero timeout still gets one look.
        if (ready())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        const DWORD left = static_cast<DWORD>(deadline - now);
        HANDLE handles[1] = {handle};
        const DWORD count = handle ? 1 : 0;
        // MWMO_INPUTAVAILABLE also wakes for input that was seen earlier but is still queued.
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(count, handles, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        // With no handle, WAIT_OBJECT_0 stands for new input, hence the test of count.
        if (count == 1 && woken == WAIT_OBJECT_0)
            return ready();
    }
}

unsigned startProgram(const std::string &commandLine, int showCommand,
                      const std::function<bool()> &ready, std::chrono::milliseconds timeout)
{
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring line = widen(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return winExecError(GetLastError());
    CloseHandle(process.hThread);
    // Both waits share this deadline: of 5000 ms, a ready() that comes true after 1200 leaves 3800
    // for the idle wait.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
    if (waitUntil(ready, process.hProcess, timeout)) {
        // A server is told of as it registers, before it can answer: the DDE library makes
        // its window afterwards. Once the program waits for input it has done so, as WinExec
        // would have waited for anyway.
        const ULONGLONG now = GetTickCount64();
        WaitForInputIdle(process.hProcess, now < deadline ? static_cast<DWORD>(deadline - now) : 0);
    }
    CloseHandle(process.hProcess);
    // 33 even when ready() never came true, as the launch itself succeeded.
    return 33;
}

} // namespace platform
