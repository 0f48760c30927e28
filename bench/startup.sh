#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Start-up cost of pelarin next to a bare Qt Widgets window: time from process start to the
# window being mapped and painted (as first_frame.py sees it), and peak memory. The two programs
# take turns, so drift in the machine's load touches both alike. Run it on a desktop of its own:
#   tests/e2e/desktop-session.sh bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [RUNS]" >&2; exit 2; }
bin="$1/bin"
runs="${2:-15}"
here=$(dirname "$0")
[ -x /usr/bin/time ] || { echo "GNU time is missing: apt-get install time" >&2; exit 1; }

# Microseconds since the epoch, the clock that first_frame.py reports in.
now() { echo "${EPOCHREALTIME/./}"; }
ms() { echo $(( ($2 - $1) / 1000 )); }

# Prints "mapped_ms painted_ms max_rss_kib" for one start of program $1, whose window is titled $2.
measure() {
    local program=$1 title=$2 home pid start mapped painted
    home=$(mktemp -d)
    # The watcher is connected before the clock starts, so its own start-up is not counted.
    coproc watcher { /usr/bin/python3 "$here/first_frame.py" "$title"; }
    read -r -u "${watcher[0]}" _
    start=$(now)
    # A home of its own: the program starts from its defaults and writes nothing into ours.
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" \
        /usr/bin/time -f %M -o "$home/rss" "$bin/$program" >"$home/log" 2>&1 &
    pid=$!
    read -r -t 20 -u "${watcher[0]}" mapped painted \
        || { kill "$pid"; echo "$program: no painted window" >&2; exit 1; }
    wmctrl -F -c "$title"
    wait "$pid"
    echo "$(ms "$start" "$mapped") $(ms "$start" "$painted") $(cat "$home/rss")"
    rm -rf "$home"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for run in $(seq "$runs"); do
    echo "pelarin $(measure pelarin Pelarin)" >>"$results"
    echo "bare $(measure bare_window 'Bare window')" >>"$results"
    echo "run $run/$runs: $(tail -n2 "$results" | tr '\n' ' ')" >&2
done

median_of() { awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$results" | median; }
ratio() { awk -v a="$(median_of pelarin "$1")" -v b="$(median_of bare "$1")" 'BEGIN { printf "%.2f", a / b }'; }
row() { printf '%-13s %10s %11s %12s\n' "$@"; }

echo "medians of $runs starts each"
row program mapped_ms painted_ms max_rss_kib
for p in pelarin bare; do row "$p" "$(median_of "$p" 2)" "$(median_of "$p" 3)" "$(median_of "$p" 4)"; done
row pelarin/bare "$(ratio 2)" "$(ratio 3)" "$(ratio 4)"
