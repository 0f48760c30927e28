#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Sets up, builds and starts Pelarin.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh run
cmake --preset release -DPELARIN_BUILD_TESTS=OFF -DPELARIN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build --preset release -j"$(nproc)"
exec build/release/bin/pelarin "$@"
