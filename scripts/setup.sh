#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
#
# Installs what building, running and testing Pelarin needs on Debian 12.
# Usage: scripts/setup.sh [run|test]   (default: run)
set -euo pipefail

what=${1:-run}

# Building and running: the compiler, Qt 6, and the font that the windows use.
packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          qt6-qpa-plugins fonts-liberation2 fonts-dejavu-core dbus
          libsword-dev sword-text-kjv libdbus-1-dev)   # the Bible reader: SWORD, the KJV, the bus check

if [ "$what" = test ]; then
    packages+=(
        libgtest-dev libgmock-dev                 # unit tests
        xvfb xauth openbox x11-utils xdotool wmctrl   # a desktop for the end-to-end tests
        dbus-x11 at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0  # what a screen reader sees
        faketime                                  # a fixed "today"
        e2fsprogs                                 # chattr: folders even root cannot write
        time                                      # peak memory in the start-up benchmark
        imagemagick                               # screenshots
        clang libclang-rt-14-dev                  # the fuzz targets (libFuzzer)
        xiphos bibletime locales                  # the Bible programs the bridges hand readings to
    )
fi

# Xiphos warns in a modal box on every start under a locale that is not installed (C.UTF-8):
# its tests run under en_US.UTF-8.
need_locale=
if [ "$what" = test ] && ! locale -a 2>/dev/null | grep -qx 'en_US.utf8'; then
    need_locale=1
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && [ -z "$need_locale" ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi
if [ -n "$need_locale" ]; then
    "${sudo[@]}" sed -i 's/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    "${sudo[@]}" locale-gen >/dev/null
fi
