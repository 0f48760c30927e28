# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The reader has the keyboard focus after a press, under a window manager that keeps programs
from taking the focus on their own: mutter, GNOME's, which replaces openbox for this test."""

import os
import re
import subprocess
import unittest

from desktop import ProgramTestCase, accessible_app, find_window, run, wait_for


def focused_window():
    return int(run("xdotool", "getwindowfocus").strip())


def holds_the_keyboard_focus(app):
    """Whether a control of the accessible application `app` has the keyboard focus."""
    import pyatspi

    def find(node):
        for child in node:
            if child is None:
                continue
            if child.getState().contains(pyatspi.STATE_FOCUSED) or find(child):
                return True
        return False
    return find(app)


class FocusRules(ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.addCleanup(self.stop_readers)
        mutter = subprocess.Popen(["mutter", "--x11", "--replace", "--sm-disable"],
                                  env=self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.processes.append(mutter)
        wait_for("mutter managing the screen",
                 lambda: "Mutter" in run("wmctrl", "-m", check=False), timeout=20)

    def press_the_reading(self, pelarin):
        # A click of the user's, with the X time that the window manager weighs.
        run("xdotool", "mousemove", "--window", str(pelarin), "122", "38", "click", "1")

    # On GNOME the reader came up behind, without the keyboard focus, and the user had to
    # click it before reading on with the keys.
    def test_the_reader_has_the_focus_after_a_cold_and_a_warm_press(self):
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        # Apart from where the reader opens, so that clicks reach Pelarin.
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin.ini"), "w") as f:
            f.write("[Pelarin]\nLeft=780\nTop=650\n")
        self.start("pelarin", fake_time="2026-01-01 08:00:00")
        pelarin = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        wait_for("Pelarin with the focus", lambda: focused_window() == pelarin)
        # Mutter honours the frame's hints: moved and closed, never minimised or maximised.
        actions = run("xprop", "-id", str(pelarin), "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        for refused in ("MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"):
            self.assertNotIn(f"_NET_WM_ACTION_{refused}", actions)

        self.press_the_reading(pelarin)
        reader = wait_for("the reader's window", lambda: find_window("Genesis 1-4 (KJV)"),
                          timeout=30)
        wait_for("the started reader with the focus", lambda: focused_window() == reader)
        # The startup ID that it was started with carries the click's time, which comes before
        # the reader's own first user time, and not long before.
        [started] = self.readers()
        with open(f"/proc/{started}/environ", "rb") as f:
            startup = [e for e in f.read().split(b"\0") if e.startswith(b"DESKTOP_STARTUP_ID=")]
        click = int(re.search(rb"_TIME(\d+)$", startup[0]).group(1))
        shown = int(re.search(r"= (\d+)", run("xprop", "-id", str(reader),
                                               "_NET_WM_USER_TIME")).group(1))
        self.assertLess(shown - click, 30000)
        self.assertGreaterEqual(shown - click, 0)
        app = accessible_app("qvwin")
        wait_for("the keys going to the reader", lambda: holds_the_keyboard_focus(app))

        # The user turns back to Pelarin, steps a day on and presses again: the reader runs.
        run("wmctrl", "-i", "-a", hex(pelarin))
        wait_for("Pelarin with the focus again", lambda: focused_window() == pelarin)
        wait_for("the keys going to Pelarin", lambda: not holds_the_keyboard_focus(app))
        run("xdotool", "mousemove", "--window", str(pelarin), "77", "13", "click", "1")
        self.press_the_reading(pelarin)
        wait_for("the next day's reading", lambda: find_window("Genesis 5-8 (KJV)") == reader,
                 timeout=20)
        wait_for("the running reader with the focus", lambda: focused_window() == reader)
        wait_for("the keys going to the reader", lambda: holds_the_keyboard_focus(app))
        # Brought forward, not merely flagged for the user's attention.
        self.assertNotIn("_NET_WM_STATE_DEMANDS_ATTENTION", run("xprop", "-id", str(reader),
                                                               "_NET_WM_STATE"))

if __name__ == "__main__":
    unittest.main()
