// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/TDdeClientConv.h"
#include "platform/exec/ProgramLauncher.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

// The link to the Bible program. (The namespace is not called "link": that is a POSIX
// function.)
namespace verselink {

// The command that starts the Bible program on every press: qvDir + "\qvwin.exe".
std::string launchCommand(std::string_view qvDir);
// The command the conversation falls back on when no server answers: qvDir + "\QVWIN".
std::string fallbackCommand(std::string_view qvDir);

// What a press reads from the window, each at the step that needs it.
struct PressSource {
    std::function<std::string()> qvDir;       // the folder, as the settings' bytes
    std::function<QString()> caption;         // the verse button's caption
    std::function<std::string()> selectedRow; // the schedule row of the selected date
};

// The verse button's presses. Each press, in full:
//  1. starts the Bible program (launchCommand, SW_SHOWNORMAL), also when it runs already;
//  2. on the leap-day row ("Leap Year", exactly) stops there;
//  3. sets the conversation to ddeManual and closes it;
//  4. sets ServiceApplication to fallbackCommand;
//  5. builds the GoTo macro (reading::goToMacro) from the caption as it reads now;
//  6. sets the link to the readings' service and topic (reading::Service, reading::Topic), opens the conversation and, if it opened,
//     sends the macro without waiting;
//  7. closes the conversation.
// Both commands are built whole from the folder as it stands. Results are not looked at and
// nothing is reported to the user.
//
// Nothing here waits: where a step needs an answer (the launcher's readiness, the connect) the
// press stands still until it comes, and the window goes on meanwhile. A press made while
// another is under way waits for it: presses run one after another in the order they were
// made, each once. Destroying the object abandons what is left; programs already started
// keep running.
class VersePresses : public QObject {
    Q_OBJECT

public:
    VersePresses(platform::TDdeClientConv &conversation, platform::ProgramLauncher &launcher,
                 PressSource source);
    // Abandons the press under way, and those waiting.
    ~VersePresses() override;

    // A press of the verse button: runs now, or after the presses before it.
    void press();

    // Whether a press is under way or waiting.
    bool busy() const { return m_running || m_waiting > 0; }

Q_SIGNALS:
    // The last press made so far has run to its end.
    void idle();

private:
    void startNext();
    void launched();
    void finished();

    platform::TDdeClientConv &m_conversation;
    platform::ProgramLauncher &m_launcher;
    PressSource m_source;
    // A press carries nothing of its own (it reads the window at its steps), so the queue is a
    // count.
    unsigned m_waiting = 0;
    bool m_running = false;
    QByteArray m_macro;
};

} // namespace verselink
