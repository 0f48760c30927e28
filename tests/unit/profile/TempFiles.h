// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

// Files for the settings-file tests, in a folder of their own that goes away afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A path inside the folder.
    std::string path(std::string_view name) const
    {
        return m_dir.path().toStdString() + "/" + std::string(name);
    }

private:
    QTemporaryDir m_dir;
};

inline void writeBytes(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// The file's bytes; "" when it cannot be read.
inline std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Permission bits stop neither reads nor writes for root.
inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}
