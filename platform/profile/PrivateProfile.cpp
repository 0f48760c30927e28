// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "PrivateProfile.h"

#include "platform/profile/IniText.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace platform {
namespace {

// As many links as the kernel follows before it reports a loop.
constexpr int MaxLinkHops = 40;

enum class ReadStatus { Read, Missing, Failed };

struct FileText {
    ReadStatus status = ReadStatus::Failed;
    std::string text;
};

QString toQtPath(const std::string &fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

FileText readSettingsFile(const QString &path)
{
    const QFileInfo info(path);  // follows links
    if (!info.exists())
        return {ReadStatus::Missing, {}};
    // Only regular files: opening a FIFO would block, and a device may never end.
    if (!info.isFile() || info.size() > static_cast<qint64>(MaxFileSize))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > static_cast<qsizetype>(MaxFileSize))
        return {};
    return {ReadStatus::Read, bytes.toStdString()};
}

// The file that a write must replace: the path itself, or, when it is a symbolic link, the
// end of its chain of links, so that the link stays a link. QSaveFile follows links only to
// a file that exists; a dangling link or a loop it would replace by a plain file. nullopt
// for a loop.
std::optional<QString> resolveLinks(const QString &path)
{
    QFileInfo info(path);
    for (int hops = 0; hops <= MaxLinkHops; ++hops) {
        if (!info.isSymLink())
            return info.absoluteFilePath();
        const QString target = info.symLinkTarget();  // absolute, one level
        if (target.isEmpty())
            return std::nullopt;
        info.setFile(target);
    }
    return std::nullopt;
}

// The rename that replaced the file is only durable once the folder is synced; without it a
// power cut soon after can bring back the old file. The write has succeeded by then, so a
// failure here is not reported.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string &fileName)
{
    const FileText file = readSettingsFile(toQtPath(fileName));
    if (file.status == ReadStatus::Read) {
        if (const std::optional<std::string> value = readValue(file.text, section, key))
            return std::string(cutText(*value, MaxValueLength));
    }
    return std::string(cutText(defaultValue, MaxValueLength));
}

bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string &fileName)
{
    if (!isWritableEntry(section, key, value))
        return false;
    const std::optional<QString> target = resolveLinks(toQtPath(fileName));
    if (!target)
        return false;
    const FileText current = readSettingsFile(*target);
    // A file that is there but cannot be read must not be replaced by one holding only the
    // new entry.
    if (current.status == ReadStatus::Failed)
        return false;
    const std::string text = writeValue(current.text, section, key, value);

    const QString folder = QFileInfo(*target).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    // QSaveFile writes the new text to a temporary file in the same folder, gives it the old
    // file's permissions, syncs it and on commit renames it over the old file. It refuses to
    // replace a file that we may not write to.
    QSaveFile file(*target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    syncFolder(folder);
    return true;
}

} // namespace platform
