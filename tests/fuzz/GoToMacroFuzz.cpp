// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Arbitrary bytes as the data of an execute: the reading is found exactly when the data is
// [GoTo("<reading>")] and one NUL, with neither a quote nor a NUL in the reading, and it is
// that reading, as a simple reference finds it.

#include "reading/GoToMacro.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

std::optional<std::string_view> referenceReading(std::string_view data)
{
    constexpr std::string_view head = "[GoTo(\"";
    constexpr std::string_view tail = std::string_view("\")]\0", 4);
    if (data.size() < head.size() + tail.size() || !data.starts_with(head) || !data.ends_with(tail))
        return std::nullopt;
    const std::string_view reading =
        data.substr(head.size(), data.size() - head.size() - tail.size());
    if (reading.find_first_of(std::string_view("\"\0", 2)) != std::string_view::npos)
        return std::nullopt;
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<std::string> reading = reading::readingFromGoTo(bytes);
    const std::optional<std::string_view> expected = referenceReading(bytes);
    check(reading.has_value() == expected.has_value(), "a reading found exactly in a GoTo");
    if (reading) {
        check(*reading == *expected, "the reading is the text between the quotes");
        check(reading::goToMacro(*reading) + '\0' == bytes, "the macro built from it is the data");
    }
    return 0;
}
