# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The settings file as a user lives with it: where the window comes back, what the file holds,
and what happens when it cannot be written."""

import errno
import os
import signal
import subprocess
import unittest

from desktop import (ProgramTestCase, accessible_app, accessible_controls, do_action,
                     find_control, find_window, find_windows, is_checked, net_wm_state,
                     outer_position, run, wait_for)


class Settings(ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.ini = os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin.ini")

    def open_pelarin(self):
        process = self.start("pelarin")
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        wait_for("the frame", lambda: "_NET_FRAME_EXTENTS" in run("xprop", "-id", str(window),
                                                                  "_NET_FRAME_EXTENTS"))
        return process, window

    def close(self, process, window):
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)

    def read_ini(self):
        with open(self.ini, "rb") as f:
            return f.read()

    def told(self):
        """What the program said on standard error (and output), line by line."""
        with open(os.path.join(self.home.name, "pelarin.log"), encoding="utf-8",
                  errors="replace") as f:
            return f.read().splitlines()

    def test_first_close_writes_the_three_keys(self):
        self.assertFalse(os.path.exists(self.ini))
        process, window = self.open_pelarin()
        self.assertEqual(outer_position(window), (100, 100))
        self.close(process, window)
        self.assertEqual(self.read_ini(), b"[Pelarin]\nLeft=100\nTop=100\nOnTop=0\n")

    def test_window_comes_back_where_it_was_left_without_drift(self):
        process, window = self.open_pelarin()
        run("xdotool", "windowmove", str(window), "300", "200")
        place = wait_for("the move", lambda: outer_position(window) != (100, 100)
                         and outer_position(window))
        self.close(process, window)
        for _ in range(3):
            process, window = self.open_pelarin()
            self.assertEqual(outer_position(window), place)
            self.close(process, window)
        self.assertIn(f"Left={place[0]}\nTop={place[1]}\n".encode(), self.read_ini())

    def test_on_top_choice_survives_a_restart(self):
        process, window = self.open_pelarin()
        app = accessible_app("pelarin")
        do_action(app, "check box", "Keep on top")
        wait_for("the above state", lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(window))
        self.close(process, window)
        self.assertIn(b"OnTop=1\n", self.read_ini())

        process, window = self.open_pelarin()
        wait_for("the above state", lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(window))
        app = accessible_app("pelarin")
        self.assertTrue(is_checked(find_control(app, "check box", "Keep on top")))
        self.close(process, window)

    def test_termination_signal_saves_like_a_close(self):
        process, window = self.open_pelarin()
        run("xdotool", "windowmove", str(window), "250", "150")
        place = wait_for("the move", lambda: outer_position(window) != (100, 100)
                         and outer_position(window))
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0)
        self.assertIn(f"Left={place[0]}\nTop={place[1]}\n".encode(), self.read_ini())

    def test_signals_ignored_by_the_starter_stay_ignored(self):
        # As under nohup, or as a background job of a script: the hang-up and the interrupt
        # are not for this program.
        ignored = (signal.SIGHUP, signal.SIGINT)
        before = {number: signal.signal(number, signal.SIG_IGN) for number in ignored}
        try:
            process, window = self.open_pelarin()
        finally:
            for number, handler in before.items():
                signal.signal(number, handler)
        app = accessible_app("pelarin")
        for number in ignored:
            process.send_signal(number)
        # The window still answers after the signals, which it has had by then.
        do_action(app, "check box", "Keep on top")
        wait_for("the above state", lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(window))
        self.assertIsNone(process.poll())
        self.close(process, window)

    def test_unwritable_file_is_reported_once_and_kept(self):
        os.makedirs(self.env["XDG_CONFIG_HOME"])
        before = b"; hand-written\n[Pelarin]\nDirectory=d:\\bible\nLeft=30\nTop=40\n"
        with open(self.ini, "wb") as f:
            f.write(before)
        self.make_unwritable(self.env["XDG_CONFIG_HOME"])

        process, window = self.open_pelarin()
        self.assertEqual(outer_position(window), (30, 40))
        app = accessible_app("pelarin")
        self.close_window(window)
        message = f"Unable to write to {self.ini}."
        wait_for("the error message",
                 lambda: message in [name for _, name in accessible_controls(app)])
        # The closed window may still be managed for a moment: the box is the other one.
        wait_for("the message box", lambda: [w for w in find_windows("Pelarin") if w != window])
        self.screenshot("write-error")
        do_action(app, "push button", "OK")
        # One box only: after it, the program ends normally.
        self.assertEqual(process.wait(timeout=10), 0)
        self.assertEqual(self.read_ini(), before)
        # The system's reason goes to standard error, not into the box.
        reason = os.strerror(errno.EPERM if os.geteuid() == 0 else errno.EACCES)
        self.assertIn(f"pelarin: Unable to write to {self.ini}: {reason}", self.told())

    def test_oversized_file_is_left_alone(self):
        os.makedirs(self.env["XDG_CONFIG_HOME"])
        settings = b"[Pelarin]\nLeft=30\nTop=40\nOnTop=1\n"
        before = settings + b"; " + b"x" * (2 * 1024 * 1024) + b"\n"
        with open(self.ini, "wb") as f:
            f.write(before)

        process, window = self.open_pelarin()
        # Not one of ours: the defaults, not the position and choice it holds.
        self.assertEqual(outer_position(window), (100, 100))
        self.assertNotIn("_NET_WM_STATE_ABOVE", net_wm_state(window))
        # Ends by itself, without a message box.
        self.close(process, window)
        self.assertTrue(self.read_ini() == before, "the file was rewritten")
        notices = [line for line in self.told() if "larger than 1 MiB" in line]
        self.assertEqual(notices, [f"pelarin: {self.ini} is larger than 1 MiB: its settings are"
                                   " not used, and it is not rewritten"])

    def make_unwritable(self, folder):
        """Makes `folder` refuse new files, also for root where the immutable flag is there."""
        if os.geteuid() == 0:
            if subprocess.run(["chattr", "+i", folder], capture_output=True).returncode != 0:
                self.skipTest("root, and the file system has no immutable flag")
            self.addCleanup(subprocess.run, ["chattr", "-i", folder])
        else:
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)


if __name__ == "__main__":
    unittest.main()
