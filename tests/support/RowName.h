// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tests {

// Names the rows of a parameterised suite after their parameter's `name`, as the last argument
// of INSTANTIATE_TEST_SUITE_P. The names must be unique within the suite and made of letters,
// digits and '_' only, or GoogleTest stops the test program.
struct RowName {
    template <typename Param>
    std::string operator()(const testing::TestParamInfo<Param> &row) const
    {
        return std::string(row.param.name);
    }
};

} // namespace tests
