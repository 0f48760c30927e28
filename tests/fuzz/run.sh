#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Builds the fuzz targets with clang (the fuzz preset) and runs one from its committed corpus
# for a bounded number of inputs.
#
#   tests/fuzz/run.sh [--build DIR] [--no-build] TARGET [libFuzzer options]
#   tests/fuzz/run.sh [--build DIR] build
#
# TARGET is settings (the settings file), goto (the data of an execute), passage (the reading in
# it), server (calls to a server of conversations), bus (what a bus daemon sends a first
# stage, and bus addresses) or marks (the file of read days). The default run is -runs=200000; -max_total_time=600 makes a longer
# one. DIR is the build folder (default build/fuzz in the source tree); --no-build runs what is
# built there. "build" only builds.
# Exits non-zero when the target finds a fault; the input that shows it is left in the build
# folder as crash-*.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build/fuzz"
make=1
while [ "$#" -gt 0 ]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    --no-build) make=; shift ;;
    *) break ;;
    esac
done
target=${1:?"a target: settings, goto, passage, server, bus, marks or build"}
shift

if [ -n "$make" ]; then
    # A folder configured from elsewhere (the fuzz folder once was a project of its own) starts
    # afresh.
    if [ -f "$build/CMakeCache.txt" ] \
        && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt"; then
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
    cmake -S "$root" --preset fuzz -B "$build" >/dev/null
    cmake --build "$build" -j "$(nproc)" --target pelarin_fuzz >/dev/null
fi
[ "$target" = build ] && exit 0

case $target in
settings) options="-dict=$here/settings.dict -max_len=4096" ;;
goto) options="-dict=$here/goto.dict -max_len=256" ;;
passage) options="-dict=$here/passage.dict -max_len=256" ;;
server) options="-dict=$here/server.dict -max_len=1024" ;;
bus) options="-dict=$here/bus.dict -max_len=1024" ;;
marks) options="-dict=$here/marks.dict -max_len=4096" ;;
*) echo "unknown target: $target" >&2; exit 2 ;;
esac

# New inputs go to a scratch folder: the committed corpus stays as it is.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ "$#" -eq 0 ]; then
    set -- -runs=200000
fi
# shellcheck disable=SC2086 # the options are words
"$build/bin/pelarin_fuzz_$target" $options -timeout=10 -artifact_prefix="$build/$target-" \
    -print_final_stats=1 "$@" "$scratch" "$here/corpus/$target"
