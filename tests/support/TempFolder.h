// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tests {

// Writes `bytes` to the file at `path`, replacing what it held. Throws when the file cannot be
// written, so that a test does not go on to check a file that is not there.
inline void writeBytes(const std::filesystem::path &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// The bytes of the file at `path`; "" when it cannot be read.
inline std::string readBytes(const std::filesystem::path &path)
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

// A folder of its own for a test, made in the system's temporary folder with the object and
// removed with everything in it when the object goes. What the test makes unremovable in it
// (read-only folders, immutable files) the test must undo before then. The constructor throws
// when no folder can be made: a test never runs without its folder.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelarin-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    QString qPath() const { return QFile::decodeName(m_path.c_str()); }

    // Where `relative` lies in the folder, whether or not it exists. "" gives the folder itself
    // with a trailing '/'.
    std::string filePath(std::string_view relative) const { return (m_path / relative).string(); }
    QString qFilePath(std::string_view relative) const
    {
        return QFile::decodeName(filePath(relative).c_str());
    }

    // Writes `bytes` to `relative`, making the folders on the way, and gives the file the
    // permission bits `mode`. Returns the file's path; throws when it cannot be written.
    std::filesystem::path write(const std::filesystem::path &relative, std::string_view bytes,
                                std::filesystem::perms mode = std::filesystem::perms(0644)) const
    {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        writeBytes(file, bytes);
        std::filesystem::permissions(file, mode);
        return file;
    }
    // The same for a program the test starts: executable by all.
    std::filesystem::path writeProgram(const std::filesystem::path &relative,
                                       std::string_view text) const
    {
        return write(relative, text, std::filesystem::perms(0755));
    }

    // Makes the folder `relative` and the folders on the way; returns its path.
    std::filesystem::path folder(const std::filesystem::path &relative) const
    {
        std::filesystem::create_directories(m_path / relative);
        return m_path / relative;
    }

private:
    std::filesystem::path m_path;
};

} // namespace tests
