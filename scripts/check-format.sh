#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Fails when a C++ file of the tree is not laid out as .clang-format says, naming each one.
# scripts/check-format.sh --fix lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i --style=file "${files[@]}"
    exit 0
fi
clang-format --dry-run --Werror --style=file "${files[@]}"
echo "${#files[@]} files laid out as .clang-format says"
