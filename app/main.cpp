// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The entry point: the application title, the windows in their order of creation, the message
// loop, and their destruction in reverse order. The command line holds only --help, --version,
// --export-calendar and the toolkit's own options.

#include "app/CommandLineOptions.h"
#include "link/VerseLink.h"
#include "platform/dates/Clock.h"
#include "platform/dates/ShortDate.h"
#include "platform/dde/DBusDdeTransport.h"
#include "platform/dde/DdeNames.h"
#include "platform/exec/SessionBusReadiness.h"
#include "platform/exec/SystemLauncher.h"
#include "platform/profile/WindowsDirectory.h"
#include "platform/vcl/ColorScheme.h"
#include "platform/vcl/SessionEnd.h"
#include "platform/vcl/Startup.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/WindowSystem.h"
#include "reading/ServiceNames.h"
#include "resources/Pictures.h"
#include "ui/ReadingProgress.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // Answered before the toolkit starts, so that they need no display.
    if (const std::optional<int> exitCode = app::answerCommandLine(argc, argv, stdout, stderr))
        return *exitCode;
    // Before anything of Qt's can reach for a session bus.
    platform::neverAutoLaunchSessionBus();
    // The desktop entry of the running program, so that docks and Wayland match the window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELARIN_APP_ID));
    if (!platform::preferWindowSystemThatCanPlaceWindows(argc, argv)) {
        std::fputs("pelarin: cannot connect to the display\n", stderr);
        return 1;
    }
    platform::paintOverTheConnection();
    QApplication application(argc, argv);
    platform::keepWindowSystemChoiceToOurselves();
    platform::followDesktopColorScheme(QDBusConnection::sessionBus());
    platform::watchUserTime();
    // Ending the session or the process ends the program as closing its window does, so that
    // the settings of the run are written.
    platform::quitOnTerminationSignals();
    // The locale is in force from here on: the short date format is read once, now.
    const platform::SystemClock clock;
    // A Bible program that serves already needs no waiting for.
    const QString bibleBusName = platform::ddeBusName(QString::fromLatin1(reading::Service));
    platform::SessionBusReadiness readiness(QDBusConnection::sessionBus());
    platform::SystemLauncher launcher(platform::installedDriveLayout(), &readiness,
                                      std::chrono::seconds(5), bibleBusName);
    launcher.setWindowSystemEnvironment(platform::startedProgramWindowSystem);
    platform::DBusDdeTransport transport(QDBusConnection::sessionBus());
    TForm1Services services{&clock, platform::userShortDateSettings(), platform::windowsDirectory(),
                            &launcher, &transport};

    platform::TApplication::setTitle(QStringLiteral("Pelarin"));
    platform::TApplication::setStoredPictures(resources::storedPicture);

    auto form1 = std::make_unique<TForm1>(services);
    auto progress = std::make_unique<ReadingProgress>(
        *form1, userProgressServices(clock, services.shortDate, QDBusConnection::sessionBus()));
    auto aboutBox = std::make_unique<TAboutBox>();
    AboutBox = aboutBox.get();

    form1->show();
    application.exec();

    // Reverse order of creation.
    aboutBox.reset();
    AboutBox = nullptr;
    progress.reset();
    form1.reset();
    return 0;
}
