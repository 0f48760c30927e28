// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The verse button's press, step by step, in plain C++: the same sequence over the stand-ins
// of the Linux build and over the real system of the Windows one.
namespace verselink {

// The command that starts the Bible program on every press: qvDir + "\qvwin.exe".
std::string launchCommand(std::string_view qvDir);
// The command the conversation falls back on when no server answers: qvDir + "\QVWIN".
std::string fallbackCommand(std::string_view qvDir);

// What a press reads and uses. Texts are bytes, UTF-8 where they are more than ASCII. An
// operation that takes `done` calls it once, before it returns or later, unless the press has
// been abandoned meanwhile (see PressSequence).
class PressSystem {
public:
    virtual ~PressSystem() = default;

    // The window, read at the step that needs it: the folder of the Bible program, the verse
    // button's caption, the schedule row of the selected date.
    virtual std::string qvDir() = 0;
    virtual std::string caption() = 0;
    virtual std::string selectedRow() = 0;

    // Starts `commandLine` as WinExec does; `done` gets WinExec's result once a conversation
    // with the program may follow.
    virtual void winExec(const std::string &commandLine, int showCommand,
                         std::function<void(unsigned result)> done) = 0;

    // The conversation component's operations, as its own documentation gives them.
    virtual void setConnectModeManual() = 0;
    virtual void closeLink() = 0;
    virtual void setServiceApplication(const std::string &command) = 0;
    virtual void setLink(std::string_view service, std::string_view topic) = 0;
    virtual void openLink(std::function<void(bool opened)> done) = 0;
    virtual void executeMacro(const std::string &macro) = 0;
};

// The presses, one after another. Each press, in full:
//  1. starts the Bible program (launchCommand, SW_SHOWNORMAL), also when it runs already;
//  2. on the leap-day row ("Leap Year", exactly) stops there;
//  3. sets the conversation to ddeManual and closes it;
//  4. sets ServiceApplication to fallbackCommand;
//  5. builds the GoTo macro (reading::goToMacro) from the caption as it reads now;
//  6. sets the link to the readings' service and topic (reading::Service, reading::Topic),
//     opens the conversation and, if it opened, sends the macro without waiting;
//  7. closes the conversation.
// Both commands are built whole from the folder as it stands. Results are not looked at and
// nothing is reported to the user. A press made while another is under way waits for it:
// presses run in the order they were made, each once. Over a system that answers at once the
// whole of a press runs inside press().
class PressSequence {
public:
    // `idle` is called whenever the last press made so far has run to its end.
    PressSequence(PressSystem &system, std::function<void()> idle);

    // A press of the verse button: runs now, or after the presses before it.
    void press();

    // Whether a press is under way or waiting.
    bool busy() const { return m_running || m_waiting > 0; }
    bool running() const { return m_running; }

    // Forgets the press under way and those waiting; the system is then told to close the
    // conversation, and answers that still come for the abandoned press must not be given.
    void abandon();

private:
    void startNext();
    void launched();
    void finished();

    PressSystem &m_system;
    std::function<void()> m_idle;
    // A press carries nothing of its own (it reads the window at its steps), so the queue is a
    // count.
    unsigned m_waiting = 0;
    bool m_running = false;
};

} // namespace verselink
