// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/TDdeClientConv.h"
#include "platform/exec/ProgramLauncher.h"

#include <QString>

#include <string_view>

// The link to the Bible program. (The namespace is not called "link": that is a POSIX
// function.)
namespace verselink {

// The Bible program's service and topic, and the program file in its folder.
inline constexpr char BibleService[] = "QVWIN";
inline constexpr char BibleTopic[] = "VERSES";

// The command that starts the Bible program on every press: qvDir + "\qvwin.exe".
QString launchCommand(const QString &qvDir);
// The command the conversation falls back on when no server answers: qvDir + "\QVWIN".
QString fallbackCommand(const QString &qvDir);
// The macro that shows a reading: [GoTo("<caption>")].
QByteArray goToMacro(const QString &caption);

// The verse button's press, in full:
//  1. starts the Bible program (launchCommand, SW_SHOWNORMAL), also when it runs already;
//  2. on the leap-day row ("Leap Year", exactly) stops there;
//  3. sets the conversation to ddeManual and closes it;
//  4. sets ServiceApplication to fallbackCommand and the link to BibleService/BibleTopic;
//  5. opens the conversation and, if it opened, sends goToMacro(caption) without waiting;
//  6. closes the conversation.
// Both commands are built whole from qvDir as it stands. Results are not looked at and
// nothing is reported to the user.
void pressVerseButton(const QString &qvDir, const QString &caption, std::string_view selectedRow,
                      platform::TDdeClientConv &conversation, platform::ProgramLauncher &launcher);

} // namespace verselink
