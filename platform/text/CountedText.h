// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A text of fixed capacity: an 8-bit length and `Capacity` character cells. Storing a longer
// text keeps its first `Capacity` characters.
template <std::size_t Capacity>
class CountedText {
    static_assert(Capacity <= 255, "the length is kept in 8 bits");

public:
    constexpr CountedText() = default;

    constexpr void assign(std::string_view text)
    {
        const std::size_t n = text.size() < Capacity ? text.size() : Capacity;
        for (std::size_t i = 0; i < n; ++i)
            m_cells[i] = text[i];
        m_length = static_cast<std::uint8_t>(n);
    }

    constexpr std::string_view view() const { return {m_cells.data(), m_length}; }
    std::string str() const { return std::string(view()); }
    constexpr std::size_t size() const { return m_length; }

    friend constexpr bool operator==(const CountedText &a, std::string_view b)
    {
        return a.view() == b;
    }

private:
    std::uint8_t m_length = 0;
    std::array<char, Capacity> m_cells{};
};

} // namespace platform
