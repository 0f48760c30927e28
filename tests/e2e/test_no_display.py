# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""Started where no display can be reached, the program says so in one line and ends."""

import os
import re
import signal
import subprocess
import unittest

from desktop import ProgramTestCase, bus_owner_pid, find_window, run, wait_for


def free_display():
    """A display number that no X server listens on."""
    number = 99
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


def bus_clients():
    """The process ids of the session bus's connections."""
    out = run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
              "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames")
    return {bus_owner_pid(name) for name in re.findall(r'string "(:[^"]+)"', out)}


class NoDisplay(ProgramTestCase):

    def without_display(self, display=None, **more):
        env = {k: v for k, v in self.env.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env["XDG_RUNTIME_DIR"] = self.home.name  # no compositor's socket in it
        if display:
            env["DISPLAY"] = display
        env.update(more)
        return env

    # Qt used to abort (status 134, a core dump) with its advice to reinstall the program,
    # also where the user chose X11 for Qt programs.
    def test_one_line_and_status_1(self):
        refusing = free_display()
        rows = (
            ("no DISPLAY", [], self.without_display()),
            ("a display that refuses", [], self.without_display(refusing)),
            ("X11 chosen for Qt", [], self.without_display(QT_QPA_PLATFORM="xcb")),
            ("-platform xcb", ["-platform", "xcb"], self.without_display()),
            ("-display that refuses", ["-display", refusing],
             self.without_display(os.environ["DISPLAY"])),
        )
        for case, arguments, env in rows:
            with self.subTest(case):
                done = subprocess.run([os.path.join(self.binary_dir, "pelarin"), *arguments],
                                      env=env, capture_output=True, text=True, timeout=30)
                self.assertEqual((done.returncode, done.stderr),
                                 (1, "pelarin: cannot connect to the display\n"))
                self.assertEqual(done.stdout, "")

    # Qt's own -display and -platform options were refused where DISPLAY reached no display.
    def test_qt_options_choose_the_display_and_the_platform(self):
        refusing = self.without_display(free_display())
        self.start("pelarin", "-display", os.environ["DISPLAY"], env=refusing)
        window = wait_for("the window on the display given", lambda: find_window("Pelarin"))
        self.close_window(window)
        self.assertEqual(self.processes[-1].wait(timeout=10), 0)

        offscreen = self.start("pelarin", "-platform", "offscreen", env=refusing)
        # It runs: it has come as far as its connection to the session bus.
        wait_for("the program on the bus",
                 lambda: offscreen.poll() is not None or offscreen.pid in bus_clients())
        offscreen.send_signal(signal.SIGTERM)
        self.assertEqual(offscreen.wait(timeout=10), 0)
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin.ini")) as f:
            self.assertIn("[Pelarin]\n", f.read())


if __name__ == "__main__":
    unittest.main()
