#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The Debian package in the test pass: built, checked, installed and removed again.

Usage: package.py build BUILD_DIR PACKAGE_DIR | lintian PACKAGE_DIR | validate PACKAGE_DIR
                  | install PACKAGE_DIR | remove PACKAGE_DIR

With CI=true the package goes onto the machine itself, with apt-get as a user installs it, and
is purged afterwards; the purge must leave nothing of it behind. Otherwise it is unpacked into
PACKAGE_DIR/root, and the program runs from there."""

import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

ON_MACHINE = os.environ.get("CI") == "true"
APT_ENV = {**os.environ, "DEBIAN_FRONTEND": "noninteractive"}


def deb_file(package_dir):
    found = glob.glob(os.path.join(package_dir, "pelarin_*_amd64.deb"))
    if len(found) != 1:
        sys.exit(f"expected one pelarin_<version>_amd64.deb in the package folder, found {found}")
    return found[0]


def installed_root(package_dir):
    """Where the package's /usr lies for the tests."""
    return "/" if ON_MACHINE else os.path.join(package_dir, "root")


def package_paths(deb):
    """Every path the package holds, files and folders, as absolute paths."""
    out = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], check=True, capture_output=True)
    listing = subprocess.run(["tar", "-t"], input=out.stdout, check=True, capture_output=True)
    paths = []
    for line in listing.stdout.decode().splitlines():
        path = os.path.normpath("/" + line.lstrip("."))
        if path != "/":
            paths.append(path)
    return paths


def build(build_dir, package_dir):
    os.makedirs(package_dir, exist_ok=True)
    for old in glob.glob(os.path.join(package_dir, "*.deb")):
        os.remove(old)
    # The package's folders take their modes from the umask of the run.
    os.umask(0o022)
    subprocess.run(["cpack", "-G", "DEB", "-B", package_dir,
                    "--config", os.path.join(build_dir, "CPackConfig.cmake")], check=True)
    deb_file(package_dir)


def lintian(package_dir):
    # Errors fail the test; what else lintian says stays in the output.
    subprocess.run(["lintian", "--fail-on", "error", "--info", deb_file(package_dir)], check=True)


def validate(package_dir):
    """The menu entry and the metadata as the package installs them: each valid, and the
    metadata's launchable and icon found beside it."""
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg", "-x", deb_file(package_dir), root], check=True)
        entries = glob.glob(os.path.join(root, "usr/share/applications/*.desktop"))
        if not entries:
            sys.exit("the package has no desktop entry")
        subprocess.run(["desktop-file-validate", *entries], check=True)
        subprocess.run(["appstreamcli", "validate-tree", "--no-net", "--pedantic", root],
                       check=True)


def state_file(package_dir):
    return os.path.join(package_dir, "before-install.json")


def install(package_dir):
    deb = deb_file(package_dir)
    if not ON_MACHINE:
        root = installed_root(package_dir)
        shutil.rmtree(root, ignore_errors=True)
        subprocess.run(["dpkg", "-x", deb, root], check=True)
        return
    # What was there before: the purge must take away exactly what the installation added.
    with open(state_file(package_dir), "w") as f:
        json.dump([p for p in package_paths(deb) if os.path.lexists(p)], f)
    subprocess.run(["apt-get", "install", "-y", "-q", "--no-install-recommends",
                    os.path.abspath(deb)], check=True, env=APT_ENV)


def remove(package_dir):
    if not ON_MACHINE:
        shutil.rmtree(installed_root(package_dir), ignore_errors=True)
        return
    with open(state_file(package_dir)) as f:
        before = set(json.load(f))
    subprocess.run(["apt-get", "purge", "-y", "-q", "pelarin"], check=True, env=APT_ENV)
    left = [p for p in package_paths(deb_file(package_dir))
            if os.path.lexists(p) and p not in before]
    left += glob.glob("/var/lib/dpkg/info/pelarin.*")
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "pelarin"],
                            capture_output=True, text=True)
    if status.returncode == 0 and status.stdout.strip() != "":
        left.append(f"the package database still knows pelarin: {status.stdout.strip()}")
    if left:
        sys.exit("the purge left behind:\n  " + "\n  ".join(sorted(left)))
    print("purged; nothing of the package is left")


if __name__ == "__main__":
    command, *arguments = sys.argv[1:]
    {"build": build, "lintian": lintian, "validate": validate, "install": install,
     "remove": remove}[command](*arguments)
