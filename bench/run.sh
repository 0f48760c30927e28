#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# All the benchmarks in one run, on a desktop of its own (Xvfb, openbox, a private session bus):
# start-up against a bare Qt window (mapped, first drawing, peak memory, idle wakeups) and the
# press of the verse button with the Bible reader running and stopped, then the
# in-process press benchmark. Figures only; nothing is asserted.
# With SOAK, also that many presses one after the other, with pelarin's memory, open files,
# threads and unreaped children every hundred presses.
#   bench/run.sh BUILD_DIR [STARTS] [PRESSES] [SOAK]   (BUILD_DIR: a release build, e.g. build/release)
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [STARTS] [PRESSES]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
starts=${2:-15}
presses=${3:-10}
soak=${4:-0}

if [ -z "${PELARIN_IN_SESSION_BUS:-}" ] || [ -z "${DISPLAY:-}" ]; then
    exec "$here/../tests/e2e/desktop-session.sh" "$0" "$build" "$starts" "$presses" "$soak"
fi
# Start-up as a user without a screen reader sees it: the desktop session turns Qt's
# accessibility on for the end-to-end tests.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# Font caches of the run's own, in front of the system's. A program run under a fake clock
# (libfaketime fakes file times too) finds the system's caches stale and rewrites them, and so
# does the next ordinary program after it, rescanning every font folder on its first text:
# hundreds of milliseconds that would land in the first drawing at random.
fonts=$(mktemp -d)
trap 'rm -rf "$fonts"' EXIT
cat >"$fonts/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$fonts/cache</cachedir>
  <include>/etc/fonts/fonts.conf</include>
</fontconfig>
EOF
export FONTCONFIG_FILE="$fonts/fonts.conf"

/usr/bin/python3 "$here/measure.py" "$build" "$starts" "$presses" "$soak"

if [ -x "$build/bin/pelarin_bench_press" ]; then
    echo
    echo "in-process press (launcher and conversation called directly):"
    # The reader runs there on the offscreen platform, which tells of each window call it
    # cannot honour.
    timeout 300 "$build/bin/pelarin_bench_press" "$presses" \
        2> >(grep -v '^This plugin does not support' >&2) \
        || echo "pelarin_bench_press failed with status $?"
fi
