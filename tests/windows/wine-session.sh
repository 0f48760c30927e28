#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Starts or stops the wine of a test run in the prefix $WINEPREFIX (made on first use).
# Usage: wine-session.sh start|stop
#
# Wine keeps its server and services running after a program ends, and they inherit the
# standard streams of whatever started them: started by a test, they would hold ctest's pipes
# open, and the test would seem to hang until they end. Started here with their streams
# elsewhere and kept running, every test after them finds them there.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name a prefix of the test run}"
# No .NET or HTML engine: the prefix is made without offering to fetch them.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)
wineserver=$(command -v /usr/lib/wine/wineserver64 || command -v wineserver)

case "${1:-}" in
start)
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p </dev/null >/dev/null 2>&1
    # Makes the prefix, or brings it up to date, and starts the services.
    "$wine" wineboot -u </dev/null >/dev/null 2>&1
    echo "wine ready in $WINEPREFIX"
    ;;
stop)
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    echo "wine stopped"
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
