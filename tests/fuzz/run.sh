#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Builds the settings-file fuzz target with clang and runs it from the committed corpus for a
# bounded number of inputs. Usage: tests/fuzz/run.sh [--build DIR] [libFuzzer options], e.g.
# -max_total_time=600 for a longer run; the default is -runs=200000. DIR is the build folder
# (default build/fuzz in the source tree).
# Exits non-zero when the target finds a fault; the input that shows it is left in the
# build folder as crash-*.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build/fuzz"
if [ "${1:-}" = --build ]; then
    build=$2
    shift 2
fi

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

# New inputs go to a scratch folder: the committed corpus stays as it is.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ "$#" -eq 0 ]; then
    set -- -runs=200000
fi
"$build/profile_fuzz" -dict="$here/ini.dict" -max_len=4096 -timeout=10 \
    -artifact_prefix="$build/" -print_final_stats=1 "$@" "$scratch" "$here/corpus"
