// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "SettingsSteps.h"

#include "platform/profile/ProfileInteger.h"

#include <span>

namespace settings {
namespace {

constexpr const char *DefaultFolder = "c:\\qvwin";
constexpr std::int32_t DefaultEdge = 100;
constexpr int HighestEdge = 1000;
// Between the folder and the file's name, as the system writes paths.
#ifdef _WIN32
constexpr const char *PathSeparator = "\\";
#else
constexpr const char *PathSeparator = "/";
#endif

} // namespace

std::unique_ptr<platform::TIniFile> openSettingsFile(const std::string &windowsDirectory)
{
    return std::make_unique<platform::TIniFile>(windowsDirectory + PathSeparator + FileName);
}

std::int16_t windowEdge(std::int32_t stored)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(stored & 0xFFFF));
}

void loadSettings(const platform::TIniFile &file, FolderText &qvDir, SettingsTarget &window)
{
    qvDir.assign(file.readString(Section, "Directory", DefaultFolder));
    window.setLeft(windowEdge(file.readInteger(Section, "Left", DefaultEdge)));
    window.setTop(windowEdge(file.readInteger(Section, "Top", DefaultEdge)));
    // Only the upper bound is tested: an edge of 1000 stays, a negative one too.
    if (window.left() > HighestEdge)
        window.setLeft(DefaultEdge);
    if (window.top() > HighestEdge)
        window.setTop(DefaultEdge);
    window.setOnTop(file.readBool(Section, "OnTop", false));
}

void saveSettings(platform::TIniFile &file, const SettingsTarget &window)
{
    // One replacement of the file for the three, so that a kill at exit cannot leave a new
    // Left beside an old Top.
    const std::string left = platform::formatProfileInteger(window.left());
    const std::string top = platform::formatProfileInteger(window.top());
    const platform::ProfileEntry entries[] = {
        {"Left", left}, {"Top", top}, {"OnTop", window.onTop() ? "1" : "0"}};
    // A position the program cannot know would spoil the next start on a desktop that places
    // windows where they are asked to stand.
    const std::span<const platform::ProfileEntry> all(entries);
    file.writeStrings(Section, window.positionKnown() ? all : all.last(1));
}

} // namespace settings
