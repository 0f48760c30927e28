// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "VerseLink.h"

#include "schedule/Readings.h"

namespace verselink {

QString launchCommand(const QString &qvDir)
{
    return qvDir + QStringLiteral("\\qvwin.exe");
}

QString fallbackCommand(const QString &qvDir)
{
    return qvDir + QStringLiteral("\\QVWIN");
}

QByteArray goToMacro(const QString &caption)
{
    return QByteArrayLiteral("[GoTo(\"") + caption.toUtf8() + QByteArrayLiteral("\")]");
}

void pressVerseButton(const QString &qvDir, const QString &caption, std::string_view selectedRow,
                      platform::TDdeClientConv &conversation, platform::ProgramLauncher &launcher)
{
    launcher.winExec(launchCommand(qvDir).toStdString(), platform::SW_SHOWNORMAL);

    // 29 February has no reading to show.
    if (selectedRow == schedule::LeapDayText)
        return;

    conversation.setConnectMode(platform::ddeManual);
    conversation.closeLink();
    conversation.setServiceApplication(fallbackCommand(qvDir));
    const QByteArray macro = goToMacro(caption);
    conversation.setLink(QString::fromLatin1(BibleService), QString::fromLatin1(BibleTopic));
    if (conversation.openLink())
        conversation.executeMacro(macro);
    conversation.closeLink();
}

} // namespace verselink
