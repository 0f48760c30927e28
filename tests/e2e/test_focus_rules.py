# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The reader has the keyboard focus after a press, under a window manager that keeps programs
from taking the focus on their own: mutter, GNOME's, which replaces openbox for this test."""

import os
import re
import select
import subprocess
import unittest

from desktop import (ProgramTestCase, accessible_app, find_window, passage_document, run,
                     wait_for)


def server_time():
    """The X server's time now, from the PropertyNotify that a change of a root property
    brings (xev prints its time)."""
    xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "property"],
                           stdout=subprocess.PIPE, text=True)
    try:
        lines = []

        def changed_and_seen():
            # xev listens some time after it starts: change the property until it tells.
            run("xprop", "-root", "-f", "_PELARIN_TEST_CLOCK", "8s", "-set",
                "_PELARIN_TEST_CLOCK", "x")
            while select.select([xev.stdout], [], [], 0.05)[0]:
                line = xev.stdout.readline()
                lines.append(line)
                found = re.search(r"time (\d+)", line)
                if found:
                    return int(found.group(1))
            return None
        return wait_for("the X server's time", changed_and_seen)
    finally:
        xev.kill()
        xev.wait()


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


def top_of_first_verse(app):
    """Where on the screen the first verse of the passage stands now."""
    import pyatspi
    verse = passage_document(app).getChildAtIndex(1)
    return verse.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y


def reads_on_with_page_down(app):
    """Whether the text has the keys: Page Down scrolls it."""
    import pyatspi
    if not passage_document(app).getState().contains(pyatspi.STATE_FOCUSED):
        return False
    before = top_of_first_verse(app)
    run("xdotool", "key", "Next")
    try:
        wait_for("the text scrolled", lambda: top_of_first_verse(app) < before, timeout=2)
        return True
    except AssertionError:
        return False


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
        wait_for("the keys going to the reader's text", lambda: reads_on_with_page_down(app))

        # The user turns back to Pelarin, steps a day on and presses again: the reader runs.
        run("wmctrl", "-i", "-a", hex(pelarin))
        wait_for("Pelarin with the focus again", lambda: focused_window() == pelarin)
        wait_for("the keys going to Pelarin", lambda: not holds_the_keyboard_focus(app))
        run("xdotool", "mousemove", "--window", str(pelarin), "77", "13", "click", "1")
        self.press_the_reading(pelarin)
        wait_for("the next day's reading", lambda: find_window("Genesis 5-8 (KJV)") == reader,
                 timeout=20)
        wait_for("the running reader with the focus", lambda: focused_window() == reader)
        wait_for("the keys going to the reader's text", lambda: reads_on_with_page_down(app))
        # Brought forward, not merely flagged for the user's attention.
        self.assertNotIn("_NET_WM_STATE_DEMANDS_ATTENTION", run("xprop", "-id", str(reader),
                                                               "_NET_WM_STATE"))

        # It comes forward at the time that the start hands it, not at one of its own: the
        # window manager refuses the focus for an action older than the user's latest, and
        # grants it for a newer one.
        run("xdotool", "mousemove", "--window", str(pelarin), "150", "14", "click", "1")
        wait_for("Pelarin with the focus again", lambda: focused_window() == pelarin)
        self.start_first_stage("test-1_TIME1")
        # The reader has taken that start's call once it answers one sent after it, and the
        # window manager has its request by the time a new X time is known.
        run("dbus-send", "--session", "--print-reply", "--dest=org.pelarin.Dde.QVWIN",
            "/org/pelarin/Served", "org.freedesktop.DBus.Introspectable.Introspect")
        later = server_time()
        self.assertEqual(focused_window(), pelarin)
        self.start_first_stage(f"test-2_TIME{later}")
        wait_for("the reader with the focus", lambda: focused_window() == reader)

    def start_first_stage(self, startup_id):
        """A start of the reader's first stage, as a press makes it, with that startup ID."""
        first_stage = os.path.join(os.environ["PELARIN_DRIVES"], "c", "qvwin", "qvwin")
        stage = subprocess.Popen([first_stage], env={**self.env, "DESKTOP_STARTUP_ID": startup_id})
        self.assertEqual(stage.wait(timeout=10), 0)


if __name__ == "__main__":
    unittest.main()
