# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The About dialog on a real desktop: what a screen reader reads, where it opens, how it closes."""

import unittest

from desktop import (ProgramTestCase, accessible_app, accessible_controls, client_geometry,
                     do_action, find_window, frame_extents, motif_hints, net_wm_state,
                     outer_position, run, stacking_order, transient_for, wait_for, xprop)
from test_main_window import DIALOG_FRAME


class AboutBox(ProgramTestCase):

    def test_opens_centred_then_where_it_was_left(self):
        process = self.start("pelarin", fake_time="2026-12-21 12:00:00")
        main = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        app = accessible_app("pelarin")

        do_action(app, "push button", "About Pelarin")
        about = wait_for("the About dialog", lambda: find_window("About"))
        wait_for("the dialog's frame", lambda: frame_extents(about))
        self.screenshot("about-box")
        _, _, width, height = client_geometry(about)
        self.assertEqual((width, height), (280, 258))
        left, right, top, bottom = frame_extents(about)
        screen_w, screen_h = 1024, 768
        self.assertEqual(outer_position(about),
                         ((screen_w - (width + left + right)) // 2,
                          (screen_h - (height + top + bottom)) // 2))

        names = [name for _, name in accessible_controls(app)]
        for text in ("Pelarin Reference           for QuickVerse", "Version 2.0", "OK",
                     "Pelarin emblem", "Jesus Christ is Lord"):
            self.assertIn(text, names)

        # Moved by the user, closed with OK, opened again: it comes back where it was left.
        centred = outer_position(about)
        run("xdotool", "windowmove", str(about), "60", "70")
        moved = wait_for("the move", lambda: outer_position(about) != centred
                         and outer_position(about))
        do_action(app, "push button", "OK")
        wait_for("the dialog gone", lambda: find_window("About") is None)
        do_action(app, "push button", "About Pelarin")
        about = wait_for("the About dialog again", lambda: find_window("About"))
        wait_for("the dialog's frame", lambda: frame_extents(about))
        self.assertEqual(outer_position(about), moved)

        # Closing from the frame closes it as well, and the main window is usable again.
        self.close_window(about)
        wait_for("the dialog gone", lambda: find_window("About") is None)
        do_action(app, "push button", "Next day")
        wait_for("the next day", lambda: "12/22/26" in [n for _, n in accessible_controls(app)])
        self.close_window(main)
        self.assertEqual(process.wait(timeout=10), 0)

    # With the main window kept on top, the dialog used to open behind it: the program looked
    # hung, its only window blocked by one that could not be seen.
    def test_stays_above_a_main_window_kept_on_top(self):
        process = self.start("pelarin", fake_time="2026-12-21 12:00:00")
        main = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        app = accessible_app("pelarin")
        do_action(app, "check box", "Keep on top")
        wait_for("the above state", lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(main))

        do_action(app, "push button", "About Pelarin")
        about = wait_for("the About dialog", lambda: find_window("About"))
        wait_for("the dialog's frame", lambda: frame_extents(about))
        self.assertEqual(transient_for(about), main)
        wait_for("the dialog above the main window",
                 lambda: about in stacking_order()
                 and stacking_order().index(about) > stacking_order().index(main))
        self.assertEqual(motif_hints(about), DIALOG_FRAME)
        self.assertNotIn("MAXIMIZE", xprop(about, "_NET_WM_ALLOWED_ACTIONS"))
        self.assertIn(("dialog", "About"), [(c.getRoleName(), c.name) for c in app])
        self.screenshot("about-box-on-top")

        do_action(app, "push button", "OK")
        wait_for("the dialog gone", lambda: find_window("About") is None)
        self.close_window(main)
        self.assertEqual(process.wait(timeout=10), 0)


if __name__ == "__main__":
    unittest.main()
