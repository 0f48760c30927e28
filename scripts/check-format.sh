#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Fails when a C++ file of the tree is not laid out as .clang-format says, naming each one.
# scripts/check-format.sh --fix lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/.."

# A tree without its history has no list of files to hold to the layout: say so, do not pass.
listing=$(git ls-files -- '*.cpp' '*.h') || { echo "check-format: not a git checkout" >&2; exit 1; }
if [ -z "$listing" ]; then
    echo "check-format: no C++ files found" >&2
    exit 1
fi
mapfile -t files <<<"$listing"
if [ "${1:-}" = --fix ]; then
    clang-format -i --style=file "${files[@]}"
    exit 0
fi
clang-format --dry-run --Werror --style=file "${files[@]}"
echo "${#files[@]} files laid out as .clang-format says"
