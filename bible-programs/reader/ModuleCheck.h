// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace reader {

// The most that one compressed block of a module may hold once uncompressed. The largest block
// of Debian's KJV (the book of Psalms) holds 1.3 MiB; a larger figure is taken as a damaged
// index, which the library would otherwise allocate and fill whatever its size.
constexpr std::uint64_t LargestModuleBlock = 8u << 20;

// Checks the index files of a Bible module in `dataFolder` against its data files before the
// library reads any entry of it, for the drivers "zText" (ot.bzs: blocks of offset, size and
// uncompressed size, each a little-endian 32-bit number; ot.bzv: verses of block number, offset
// in the block, both 32-bit, and a 16-bit size; ot.bzz: the compressed blocks; the same for nt)
// and "RawText" (ot.vss: verses of a 32-bit offset and a 16-bit size; ot: the text). Gives the
// path of the first file found damaged: missing, unreadable, of a size that is no whole number
// of records, or with a record that points outside the data or holds more than
// LargestModuleBlock; a missing folder gives the folder. Gives std::nullopt for a sound module
// and for any other driver, which is not checked. Reads only the index files; never throws.
std::optional<std::string> damagedModuleFile(const std::string &dataFolder,
                                             const std::string &driver);

} // namespace reader
