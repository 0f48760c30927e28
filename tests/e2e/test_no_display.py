# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""Started where no display can be reached, the program says so in one line and ends."""

import os
import subprocess
import unittest

from desktop import ProgramTestCase


def free_display():
    """A display number that no X server listens on."""
    number = 99
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


class NoDisplay(ProgramTestCase):

    # Qt used to abort (status 134, a core dump) with its advice to reinstall the program.
    def test_one_line_and_status_1(self):
        for case, display in (("no DISPLAY", None), ("a display that refuses", free_display())):
            with self.subTest(case):
                env = {k: v for k, v in self.env.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                env["XDG_RUNTIME_DIR"] = self.home.name  # no compositor's socket in it
                if display:
                    env["DISPLAY"] = display
                done = subprocess.run([os.path.join(self.binary_dir, "pelarin")], env=env,
                                      capture_output=True, text=True, timeout=30)
                self.assertEqual((done.returncode, done.stderr),
                                 (1, "pelarin: cannot connect to the display\n"))
                self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    unittest.main()
