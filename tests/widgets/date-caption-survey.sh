#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Builds every UTF-8 locale that glibc can install into a folder of its own and checks that the
# date button's caption fits in each. Usage: date-caption-survey.sh BUILD_DIR (such as build/ci).
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
locales=$(mktemp -d)
trap 'rm -rf "$locales"' EXIT

names=$(awk '$2 == "UTF-8" { print $1 }' /usr/share/i18n/SUPPORTED)
# The source of "ca_ES.UTF-8@valencia" is "ca_ES@valencia".
echo "$names" | xargs -P "$(nproc)" -I{} sh -c \
    'n={}; localedef -c -i "$(echo "$n" | sed "s/\.UTF-8//")" -f UTF-8 "$1/$n" >/dev/null 2>&1 || true' \
    _ "$locales"
echo "$names" | LOCPATH=$locales QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$build/bin/date_caption_survey"
