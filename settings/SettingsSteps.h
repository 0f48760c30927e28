// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/profile/TIniFile.h"
#include "platform/text/CountedText.h"

#include <cstdint>
#include <memory>
#include <string>

// The settings file "pelarin.ini", section [Pelarin]: read once while the main window is
// created, written once when it is destroyed.

namespace settings {

inline constexpr const char *Section = "Pelarin";
inline constexpr const char *FileName = "pelarin.ini";

// The folder of the Bible program: a counted text of capacity 255.
using FolderText = platform::CountedText<255>;

// What the steps read and set on the main window; the window itself in the program.
class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;
    // The outer top-left corner of the window on the screen.
    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual void setLeft(int left) = 0;
    virtual void setTop(int top) = 0;
    // False where the window system tells no program where its windows stand (Wayland): the
    // edges above are then not the window's.
    virtual bool positionKnown() const { return true; }
    // The stay-on-top box. Ticking it by code runs its click handler at once.
    virtual bool onTop() const = 0;
    virtual void setOnTop(bool onTop) = 0;
};

// The settings-file object on `windowsDirectory` + "/pelarin.ini" (a backslash on Windows).
// The folder is used whole, whatever its length. Nothing is read or created yet.
std::unique_ptr<platform::TIniFile> openSettingsFile(const std::string &windowsDirectory);

// A stored edge reduced to a window coordinate: its low 16 bits taken as a signed number.
std::int16_t windowEdge(std::int32_t stored);

// Reads the folder of the Bible program into `qvDir`, then the window's left and top edges
// (default 100 each; an edge above 1000 becomes 100, tested after both are set), then ticks
// or clears the on-top box (default clear).
void loadSettings(const platform::TIniFile &file, FolderText &qvDir, SettingsTarget &window);

// Writes Left, Top and OnTop, in that order, in one write of the file (see
// TIniFile::writeStrings): the file holds the three new values or the three old ones. A
// failed write throws EIniFileException once and writes none of them. The folder of the
// Bible program is never written. Where the window's position is not known, only OnTop is
// written: Left and Top stay as the file has them, or absent.
void saveSettings(platform::TIniFile &file, const SettingsTarget &window);

} // namespace settings
