// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "link/PressSequence.h"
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

// What a press reads from the window, each at the step that needs it.
struct PressSource {
    std::function<std::string()> qvDir;       // the folder, as the settings' bytes
    std::function<QString()> caption;         // the verse button's caption
    std::function<std::string()> selectedRow; // the schedule row of the selected date
};

// The verse button's presses over the conversation component and the launcher: the steps of
// PressSequence, each answer coming from the event loop.
//
// Nothing here waits: where a step needs an answer (the launcher's readiness, the connect) the
// press stands still until it comes, and the window goes on meanwhile. A press made while
// another is under way waits for it: presses run one after another in the order they were
// made, each once. Destroying the object abandons what is left; programs already started
// keep running.
class VersePresses : public QObject, private PressSystem {
    Q_OBJECT

public:
    VersePresses(platform::TDdeClientConv &conversation, platform::ProgramLauncher &launcher,
                 PressSource source);
    // Abandons the press under way, and those waiting.
    ~VersePresses() override;

    // A press of the verse button: runs now, or after the presses before it.
    void press();

    // Whether a press is under way or waiting.
    bool busy() const { return m_sequence.busy(); }

Q_SIGNALS:
    // The last press made so far has run to its end.
    void idle();

private:
    std::string qvDir() override;
    std::string caption() override;
    std::string selectedRow() override;
    void winExec(const std::string &commandLine, int showCommand,
                 std::function<void(unsigned result)> done) override;
    void setConnectModeManual() override;
    void closeLink() override;
    void setServiceApplication(const std::string &command) override;
    void setLink(std::string_view service, std::string_view topic) override;
    void openLink(std::function<void(bool opened)> done) override;
    void executeMacro(const std::string &macro) override;

    platform::TDdeClientConv &m_conversation;
    platform::ProgramLauncher &m_launcher;
    PressSource m_source;
    PressSequence m_sequence;
};

} // namespace verselink
