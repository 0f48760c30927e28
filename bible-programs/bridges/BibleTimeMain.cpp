// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The bridge to BibleTime: serves service QVWIN, topic VERSES, and starts BibleTime with each
// reading, or opens it in Pelarin's own reader when BibleTime cannot take it. Its first stage
// (qvwin in the folder c:\bibletime) becomes this program when nothing serves QVWIN yet.

#include "bible-programs/bridges/BibleTimeBridge.h"
#include "bible-programs/bridges/ReaderFallback.h"

namespace {

std::optional<QString> installedDefaultBible()
{
    const std::optional<QString> module = bridges::defaultBibleIn(bridges::bibleTimeSettingsPath());
    // BibleTime crashes on --open-default-bible with a default that is not installed, too.
    if (module && bridges::bibleInstalled(*module))
        return module;
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    return bridges::runBridge(
        argc, argv, {"pelarin-bibletime-bridge", "BibleTime", PELARIN_FIRST_STAGE},
        [](QDBusConnection, bridges::Fallback &reader) {
            return std::make_unique<bridges::BibleTimeBridge>(
                bridges::installedProgram(QStringLiteral("bibletime")), reader,
                bridges::startWatched,
                bridges::BibleTimeBridge::Probes{
                    [] { return bridges::processRunningOnDesktop("bibletime"); },
                    installedDefaultBible},
                bridges::BibleTimeBridge::Times{});
        });
}
