#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""Runs `reuse lint` on the source tree. Usage: reuse_lint.py SOURCE_DIR

Debian 12's reuse (1.x) reads the licences of header-less files from .reuse/dep5 only, not from
REUSE.toml. So the tree's files (those git tracks, or all but build/ outside a checkout) are
copied to a temporary folder, REUSE.toml is written there as the equivalent .reuse/dep5, and the
linter runs on the copy. "**" becomes dep5's "*"; dep5's "*" also matches "/", so a REUSE.toml
"*" is taken a little more widely there."""

import os
import shutil
import subprocess
import sys
import tempfile
import tomllib


def tree_files(source):
    if os.path.isdir(os.path.join(source, ".git")):
        out = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard"], check=True, capture_output=True).stdout
        names = out.decode().split("\0")
        return [f for f in names if f and os.path.lexists(os.path.join(source, f))]
    found = []
    for folder, subfolders, files in os.walk(source):
        subfolders[:] = [s for s in subfolders
                         if s != ".git" and os.path.join(folder, s) != os.path.join(source, "build")]
        found += [os.path.relpath(os.path.join(folder, f), source) for f in files]
    return found


def dep5(annotations):
    text = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    for entry in annotations:
        paths = entry["path"] if isinstance(entry["path"], list) else [entry["path"]]
        copyrights = entry["SPDX-FileCopyrightText"]
        if isinstance(copyrights, str):
            copyrights = [copyrights]
        text += "\nFiles: " + " ".join(p.replace("**", "*") for p in paths) + "\n"
        text += "Copyright: " + "\n ".join(copyrights) + "\n"
        text += "License: " + entry["SPDX-License-Identifier"] + "\n"
    return text


def main(source):
    with open(os.path.join(source, "REUSE.toml"), "rb") as f:
        annotations = tomllib.load(f)["annotations"]
    with tempfile.TemporaryDirectory() as copy:
        for name in tree_files(source):
            target = os.path.join(copy, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(source, name), target, follow_symlinks=False)
        os.makedirs(os.path.join(copy, ".reuse"))
        with open(os.path.join(copy, ".reuse", "dep5"), "w") as f:
            f.write(dep5(annotations))
        return subprocess.run(["reuse", "--root", copy, "lint"]).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
