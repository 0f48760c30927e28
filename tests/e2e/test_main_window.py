# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The main window as a user and a screen reader meet it, on a real X server and window manager."""

import re
import time
import unittest

from desktop import (ProgramTestCase, accessible_app, accessible_controls, client_geometry,
                     do_action, faketime_library, find_window, motif_hints, net_wm_state, outer_position, run,
                     stacking_order, wait_for, xprop)

# The frame of a dialog: moved and closed only; a border, a title and the system menu.
MWM_FUNC_MOVE, MWM_FUNC_CLOSE = 0x4, 0x20
MWM_DECOR_BORDER, MWM_DECOR_TITLE, MWM_DECOR_MENU = 0x2, 0x8, 0x10
DIALOG_FRAME = (0x3, MWM_FUNC_MOVE | MWM_FUNC_CLOSE,
                MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU)


class MainWindow(ProgramTestCase):

    def open_pelarin(self, when="2026-12-21 12:00:00"):
        process = self.start("pelarin", fake_time=when)
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        app = accessible_app("pelarin")
        return process, window, app

    def test_first_start_shows_today_in_a_fixed_window(self):
        process, window, app = self.open_pelarin()
        self.screenshot("main-window")
        _, _, width, height = client_geometry(window)
        self.assertEqual((width, height), (201, 51))
        self.assertEqual(outer_position(window), (100, 100))
        hints = xprop(window, "WM_NORMAL_HINTS")
        self.assertIn("minimum size: 201 by 51", hints)
        self.assertIn("maximum size: 201 by 51", hints)
        # The frame asks for moving and closing only. Openbox refuses maximising and resizing,
        # but offers minimising whatever the hints say.
        self.assertEqual(motif_hints(window), DIALOG_FRAME)
        allowed = xprop(window, "_NET_WM_ALLOWED_ACTIONS")
        self.assertNotIn("MAXIMIZE", allowed)
        self.assertNotIn("RESIZE", allowed)
        # An ordinary window, so that taskbars list it.
        self.assertNotIn("_NET_WM_WINDOW_TYPE_TOOLBAR", xprop(window, "_NET_WM_WINDOW_TYPE"))
        # A screen reader meets a frame named after the program, not a filler.
        self.assertEqual([(c.getRoleName(), c.name) for c in app], [("frame", "Pelarin")])
        # The window manager offers to minimise it all the same; the window comes back.
        run("xdotool", "windowminimize", str(window))
        wait_for("the window shown again", lambda: "IsViewable" in run("xwininfo", "-id", str(window))
                 and "_NET_WM_STATE_HIDDEN" not in net_wm_state(window))
        self.assertEqual(outer_position(window), (100, 100))

        controls = accessible_controls(app)
        self.assertIn(("push button", "About Pelarin"), controls)
        self.assertIn(("push button", "Previous day"), controls)
        self.assertIn(("push button", "Next day"), controls)
        self.assertIn(("push button", "12/21/26"), controls)
        self.assertIn(("push button", "1 Peter 1-5"), controls)
        self.assertIn(("check box", "Keep on top"), controls)
        # No hints anywhere, and the placeholder captions are never seen.
        names = [name for _, name in controls]
        self.assertNotIn("DateButton1", names)
        self.assertNotIn("VerseButton1", names)

        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)

    def test_arrows_and_date_button_as_a_screen_reader_presses_them(self):
        process, window, app = self.open_pelarin("2024-02-28 09:00:00")
        names = lambda: [name for _, name in accessible_controls(app)]
        self.assertIn("Deuteronomy 24-27", names())
        do_action(app, "push button", "Next day")
        wait_for("the leap day", lambda: "Leap Year" in names() and "2/29/24" in names())
        do_action(app, "push button", "Next day")
        wait_for("1 March", lambda: "Deuteronomy 28-29" in names() and "3/1/24" in names())
        do_action(app, "push button", "3/1/24")
        wait_for("today again", lambda: "2/28/24" in names())
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)

    # A clock past 31 December 9999 left an empty date button and dead arrows; from year
    # 5,879,611 on the date arithmetic overflowed.
    def test_clock_past_the_calendar_shows_its_last_day(self):
        year_10000 = 253402300800 + 12 * 3600  # 1 January 10000, noon UTC
        process = self.start("pelarin", env={
            "LD_PRELOAD": faketime_library(), "TZ": "UTC", "NO_FAKE_STAT": "1",
            "FAKETIME": f"+{int(year_10000 - time.time())}"})
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        app = accessible_app("pelarin")
        names = lambda: [name for _, name in accessible_controls(app)]
        self.assertIn("12/31/99", names())
        self.assertIn("Revelation 20-22", names())
        do_action(app, "push button", "Previous day")
        wait_for("the day before", lambda: "12/30/99" in names())
        do_action(app, "push button", "12/30/99")
        wait_for("the last day again", lambda: "12/31/99" in names())
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)

    def test_box_keeps_the_window_above_an_active_window(self):
        process, window, app = self.open_pelarin()
        before = outer_position(window)
        do_action(app, "check box", "Keep on top")
        wait_for("the above state", lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(window))

        # Another program's window, placed over ours and activated.
        other = self.start_other_window()
        run("xdotool", "windowmove", str(other), "50", "50")
        run("wmctrl", "-i", "-a", hex(other))
        wait_for("the other window active", lambda: self.active_window() == other)
        stack = stacking_order()
        self.assertGreater(stack.index(window), stack.index(other))
        self.assertEqual(outer_position(window), before)
        self.screenshot("stay-on-top")

        do_action(app, "check box", "Keep on top")
        wait_for("ordinary stacking", lambda: "_NET_WM_STATE_ABOVE" not in net_wm_state(window))
        run("wmctrl", "-i", "-a", hex(other))
        wait_for("the other window on top",
                 lambda: stacking_order().index(other) > stacking_order().index(window))
        self.assertEqual(outer_position(window), before)
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)

    def start_other_window(self):
        self.processes.append(__import__("subprocess").Popen(
            ["xmessage", "-name", "other", "-geometry", "400x300", "another program"],
            env=self.env))
        return wait_for("the other window", lambda: find_window("other") or find_window("xmessage"))

    @staticmethod
    def active_window():
        out = run("xprop", "-root", "_NET_ACTIVE_WINDOW")
        m = re.search(r"0x[0-9a-f]+", out)
        return int(m.group(0), 16) if m else None


if __name__ == "__main__":
    unittest.main()
