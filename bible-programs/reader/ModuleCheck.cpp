// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ModuleCheck.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace reader {

namespace {

namespace fs = std::filesystem;

// A whole index file; an index of the largest Bible is a few hundred KiB.
std::optional<std::vector<unsigned char>> readIndex(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; only bad() tells of a read that failed midway,
    // whose partial bytes must not be checked as a whole index.
    if (file.bad())
        return std::nullopt;
    return bytes;
}

std::optional<std::uint64_t> sizeOf(const fs::path &path)
{
    // With an error code, file_size reports a missing file through it instead of throwing.
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error)
        return std::nullopt;
    return size;
}

std::uint64_t little(const unsigned char *bytes, int count)
{
    // The highest byte is taken first and shifted up by the others: the bytes 0x01 0x02 give
    // 0x0201, or 513. At most 8 bytes fit the result.
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// One testament of a zText module; gives the damaged file's path, or an empty path.
fs::path zTextDamage(const fs::path &folder, const char *testament)
{
    const fs::path blocksPath = folder / (std::string(testament) + ".bzs");
    const fs::path versesPath = folder / (std::string(testament) + ".bzv");
    const fs::path dataPath = folder / (std::string(testament) + ".bzz");
    // The block index is checked before the verse index, because each verse is measured against
    // the size of the block it names. An index of no bytes passes as one with no records.
    const auto blockIndex = readIndex(blocksPath);
    if (!blockIndex || blockIndex->size() % 12 != 0)
        return blocksPath;
    const auto dataSize = sizeOf(dataPath);
    if (!dataSize)
        return dataPath;
    std::vector<std::uint64_t> blocks; // uncompressed sizes
    blocks.reserve(blockIndex->size() / 12);
    for (std::size_t at = 0; at < blockIndex->size(); at += 12) {
        // The fields are 32-bit but held in 64 bits, so that the sum of offset and size can't wrap
        // round and seem to fit.
        const std::uint64_t offset = little(blockIndex->data() + at, 4);
        const std::uint64_t size = little(blockIndex->data() + at + 4, 4);
        const std::uint64_t uncompressed = little(blockIndex->data() + at + 8, 4);
        // Past the end of an empty data file, the data file is what was lost.
        if (offset + size > *dataSize)
            return *dataSize == 0 ? dataPath : blocksPath;
        if (uncompressed > LargestModuleBlock)
            return blocksPath;
        blocks.push_back(uncompressed);
    }
    const auto verseIndex = readIndex(versesPath);
    if (!verseIndex || verseIndex->size() % 10 != 0)
        return versesPath;
    for (std::size_t at = 0; at < verseIndex->size(); at += 10) {
        const std::uint64_t block = little(verseIndex->data() + at, 4);
        const std::uint64_t start = little(verseIndex->data() + at + 4, 4);
        const std::uint64_t size = little(verseIndex->data() + at + 8, 2);
        // An empty verse is read from no block at all.
        if (size == 0)
            continue;
        // Blocks are numbered from 0, so with two blocks a verse in block 2 is out of range and
        // the verse index is blamed. When there are no blocks at all, the block index is what lost
        // its contents.
        if (block >= blocks.size())
            return blocks.empty() ? blocksPath : versesPath;
        // The offset counts in the uncompressed block: in one of 1000 bytes, a verse at 990 may
        // have 10 bytes but not 11.
        if (start + size > blocks[block])
            return versesPath;
    }
    return {};
}

// One testament of a RawText module.
fs::path rawTextDamage(const fs::path &folder, const char *testament)
{
    const fs::path versesPath = folder / (std::string(testament) + ".vss");
    const fs::path dataPath = folder / testament;
    const auto verseIndex = readIndex(versesPath);
    if (!verseIndex || verseIndex->size() % 6 != 0)
        return versesPath;
    const auto dataSize = sizeOf(dataPath);
    if (!dataSize)
        return dataPath;
    for (std::size_t at = 0; at < verseIndex->size(); at += 6) {
        const std::uint64_t start = little(verseIndex->data() + at, 4);
        const std::uint64_t size = little(verseIndex->data() + at + 4, 2);
        // A verse of size 0 has no text, so its offset is not looked at. If the text file is
        // empty, any verse with text shows that the text was lost, and that file is named instead
        // of the index.
        if (size != 0 && start + size > *dataSize)
            return *dataSize == 0 ? dataPath : versesPath;
    }
    return {};
}

} // namespace

std::optional<std::string> damagedModuleFile(const std::string &dataFolder,
                                             const std::string &driver)
{
    const bool zText = driver == "zText";
    // Other drivers are let through before the folder is looked at, so even a missing folder goes
    // unreported for them.
    if (!zText && driver != "RawText")
        return std::nullopt;
    const fs::path folder(dataFolder);
    std::error_code error;
    // An empty folder name gives a result that holds an empty string, so callers must ask whether
    // there is a value, not whether the string is empty.
    if (dataFolder.empty() || !fs::is_directory(folder, error))
        return dataFolder;
    for (const char *testament : {"ot", "nt"}) {
        // The Old Testament is checked first and the first damage ends the search, so one damaged
        // file may hide another.
        const fs::path damaged =
            zText ? zTextDamage(folder, testament) : rawTextDamage(folder, testament);
        if (!damaged.empty())
            return damaged.lexically_normal().string();
    }
    return std::nullopt;
}

} // namespace reader
