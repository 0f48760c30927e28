#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Sets up, builds (warnings as errors, sanitizers) and runs every test: unit, widget, D-Bus and
# end-to-end tests through ctest; then cross-builds the Windows program and runs its tests under
# wine, through ctest as well.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$(nproc)"
ctest --preset ci -j"$(nproc)"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)"
ctest --preset windows -j"$(nproc)"
