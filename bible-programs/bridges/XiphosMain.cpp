// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The bridge to Xiphos: serves service QVWIN, topic VERSES, and opens each reading in Xiphos,
// or in Pelarin's own reader when Xiphos cannot take it. Its first stage (qvwin in the folder
// c:\xiphos) becomes this program when nothing serves QVWIN yet.

#include "bible-programs/bridges/ReaderFallback.h"
#include "bible-programs/bridges/XiphosBridge.h"

int main(int argc, char *argv[])
{
    return bridges::runBridge(argc, argv, {"pelarin-xiphos-bridge", "Xiphos", PELARIN_FIRST_STAGE},
                              [](QDBusConnection bus, bridges::Fallback &reader) {
                                  return std::make_unique<bridges::XiphosBridge>(
                                      bus, bridges::installedProgram(QStringLiteral("xiphos")),
                                      reader, bridges::startDetached,
                                      bridges::XiphosBridge::Times{});
                              });
}
