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
          libxcb1-dev                               # the frame request and the display probe
          libwayland-dev libwayland-bin wayland-protocols qt6-base-private-dev  # Wayland focus tokens
          libsword-dev)                             # the Bible reader
packages+=(sword-text-kjv)                        # the King James text of the Bible reader

if [ "$what" = test ]; then
    packages+=(
        libgtest-dev libgmock-dev                 # unit tests
        xvfb xauth openbox x11-utils xdotool wmctrl   # a desktop for the end-to-end tests
        dbus-x11 at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0  # what a screen reader sees
        python3-gi gir1.2-glib-2.0                # a test server on the session bus
        faketime                                  # a fixed "today"
        python3-icalendar                         # the exported calendar, read back
        e2fsprogs                                 # chattr: folders even root cannot write
        imagemagick                               # screenshots
        clang libclang-rt-14-dev                  # the fuzz targets (libFuzzer)
        clang-format git                          # the layout of the code, checked
        dpkg-dev file lintian                     # the Debian package: built and checked
        desktop-file-utils appstream reuse        # the menu entry, metadata and licences checked
        locales                                   # dates with month names and CJK text
        xiphos bibletime                          # the Bible programs the bridges hand readings to
        mutter weston qt6-wayland                 # GNOME's focus rules; a headless Wayland desktop
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        wine wine64                               # the Windows build, its tests under wine
        nsis zip                                  # its installer and its zip
    )
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

if [ "$what" = test ]; then
    # The locales whose date formats the widget tests show, and en_US: Xiphos warns in a modal
    # box on every start under a locale that is not installed (C.UTF-8).
    for locale in nb_NO en_PH ja_JP en_US; do
        locale -a | grep -qx "$locale.utf8" \
            || "${sudo[@]}" localedef -i "$locale" -c -f UTF-8 "$locale.UTF-8"
    done
fi
