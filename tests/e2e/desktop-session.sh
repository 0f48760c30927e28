#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Runs a command on a desktop of its own: a fresh Xvfb display, the openbox window manager and a
# private session bus (which also carries the accessibility bus). Usage: desktop-session.sh CMD...
set -euo pipefail

if [ -z "${PELARIN_IN_SESSION_BUS:-}" ]; then
    # The bus and the services it starts (the accessibility bus among them) keep their sockets
    # in the runtime folder: one of this session's own, so that sessions side by side never
    # share one.
    runtime=$(mktemp -d)
    trap 'rm -rf "$runtime"' EXIT
    export XDG_RUNTIME_DIR="$runtime" PELARIN_IN_SESSION_BUS=1
    dbus-run-session -- "$0" "$@"
    exit
fi

workdir=$(mktemp -d)
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the pipe.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(head -n1 "$workdir/display")"

openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is up once it manages a new window. Its supporting-window property comes
# too early: a window mapped in the first moments after it can be left unmanaged for good.
wm_ready=
for _ in $(seq 20); do
    xmessage -name pelarin-wm-probe probe >/dev/null 2>&1 &
    probe=$!
    for _ in $(seq 20); do
        if xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "0x"; then wm_ready=1; break; fi
        sleep 0.05
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    [ -n "$wm_ready" ] && break
done
[ -n "$wm_ready" ] || { echo "the window manager did not start" >&2; exit 1; }
# Let the window manager see the probe go.
for _ in $(seq 100); do
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "0x" || break
    sleep 0.05
done

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Start the accessibility bus and its registry now: a program that starts before them may never
# show up in the accessible tree.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' >/dev/null 2>&1
"$@"
