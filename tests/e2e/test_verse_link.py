# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The verse button with the real Bible reader, on a private session bus."""

import os
import unittest

from desktop import (ProgramTestCase, accessible_app, accessible_controls, do_action,
                     find_window, passage_text, reader_window, run, wait_for)

GENESIS_1_4 = b'execute format=1 length=22 accepted\n[GoTo("Genesis 1-4")]\x00\n'


class VerseLink(ProgramTestCase):

    def setUp(self):
        super().setUp()
        records = os.path.join(self.env["XDG_STATE_HOME"], "pelarin", "qvwin")
        self.executes = os.path.join(records, "executes.log")
        self.starts = os.path.join(records, "starts.log")
        self.first_stage = os.path.join(os.environ["PELARIN_DRIVES"], "c", "qvwin", "qvwin")
        # Pelarin leaves the programs it starts running; each test begins without them.
        self.addCleanup(self.stop_readers)

    def read(self, path):
        try:
            with open(path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def open_pelarin(self, when, settings=None):
        if settings:
            os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
            with open(os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin.ini"), "w") as f:
                f.write(settings)
        process = self.start("pelarin", fake_time=when)
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        return process, window, accessible_app("pelarin")

    def names(self, app):
        return [name for _, name in accessible_controls(app)]

    def finish(self, process, window):
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)

    def test_first_press_starts_the_program_and_delivers_the_reading(self):
        process, window, app = self.open_pelarin("2026-01-01 08:00:00")
        do_action(app, "push button", "Genesis 1-4")
        wait_for("the reading received", lambda: self.read(self.executes) == GENESIS_1_4)
        self.assertEqual(self.read(self.starts), b"start show=1\n")
        wait_for("the reader's window", lambda: find_window("Genesis 1-4 (KJV)"))
        # How Pelarin paints stays Pelarin's; the window system is the one Pelarin shows on
        # (on GNOME the reader chose Wayland, where it opened behind).
        [reader] = self.readers()
        with open(f"/proc/{reader}/environ", "rb") as f:
            entries = dict(entry.split(b"=", 1) for entry in f.read().split(b"\0") if b"=" in entry)
        if "QT_XCB_NO_MITSHM" not in self.env:
            self.assertNotIn(b"QT_XCB_NO_MITSHM", entries)
        self.assertEqual(entries.get(b"QT_QPA_PLATFORM"), b"xcb")
        # The top comes first, and then the rest of the passage.
        text = wait_for("the passage", lambda: passage_text())
        self.assertTrue(text.startswith("Genesis 1\n1 In the beginning God created the heaven and the earth."),
                        text[:200])
        wait_for("the whole passage", lambda: passage_text().rstrip().endswith(
            "then began men to call upon the name of the LORD."))
        self.screenshot("verse-link")
        # The next press replaces the text in the same window.
        do_action(app, "push button", "Next day")
        wait_for("2 January", lambda: "Genesis 5-8" in self.names(app))
        do_action(app, "push button", "Genesis 5-8")
        wait_for("the next reading", lambda: find_window("Genesis 5-8 (KJV)"))
        self.assertIsNone(find_window("Genesis 1-4 (KJV)"))
        text = wait_for("the next passage", lambda: passage_text())
        self.assertTrue(text.startswith("Genesis 5\n1 This is the book of the generations of Adam."),
                        text[:200])
        wait_for("the whole of the next passage",
                 lambda: passage_text().rstrip().endswith("and day and night shall not cease."))
        self.finish(process, window)

    def test_press_while_running_starts_it_again_and_the_running_one_receives(self):
        self.start_program(self.first_stage)
        wait_for("the reader serving", lambda: self.serving())
        process, window, app = self.open_pelarin("2026-01-01 08:00:00")
        do_action(app, "push button", "Genesis 1-4")
        wait_for("the reading received", lambda: self.read(self.executes) == GENESIS_1_4)
        # Started by hand, then once more by the press, which did not wait for it: the running
        # one served already. The second start leaves by itself.
        wait_for("the second start", lambda: self.read(self.starts) == b"start show=1\nstart show=1\n")
        wait_for("the second start gone", lambda: len(self.readers()) == 1)
        self.finish(process, window)

    def test_leap_day_starts_the_program_and_sends_nothing(self):
        process, window, app = self.open_pelarin("2024-02-29 08:00:00")
        do_action(app, "push button", "Leap Year")
        wait_for("the reader started", lambda: self.serving())
        # The reader says why it shows nothing, under its own name.
        wait_for("the reader's window", lambda: find_window("Pelarin Reader"))
        wait_for("its message", lambda: passage_text().startswith("No reading has been sent."))
        self.assertIsNone(find_window("qvwin"))
        # The next day's press goes over the same bus after it: if the leap day had sent
        # anything, it would stand first in the record.
        do_action(app, "push button", "Next day")
        wait_for("1 March", lambda: "Deuteronomy 28-29" in self.names(app))
        do_action(app, "push button", "Deuteronomy 28-29")
        wait_for("a record", lambda: self.read(self.executes))
        self.assertEqual(self.read(self.executes),
                         b'execute format=1 length=28 accepted\n[GoTo("Deuteronomy 28-29")]\x00\n')
        self.finish(process, window)

    def test_no_bible_program_does_nothing_visible(self):
        process, window, app = self.open_pelarin(
            "2026-01-01 08:00:00", "[Pelarin]\nDirectory=c:\\nowhere\n")
        do_action(app, "push button", "Genesis 1-4")
        # Still responsive: the next press is handled at once.
        do_action(app, "push button", "Next day")
        wait_for("the next day", lambda: "Genesis 5-8" in self.names(app))
        self.assertIsNone(find_window("qvwin"))
        self.assertEqual(self.read(self.starts), b"")
        self.assertEqual(self.read(self.executes), b"")
        self.finish(process, window)

    def test_reader_honours_minimised_without_activation(self):
        process, window, app = self.open_pelarin("2026-01-01 08:00:00")
        run("wmctrl", "-i", "-a", hex(window))
        wait_for("Pelarin active", lambda: self.active_window() == window)
        self.start_program(self.first_stage, show_command="7")
        reader = wait_for("minimised", lambda: reader_window("Iconic"))
        self.assertEqual(self.active_window(), window)
        # A reading sent to it brings it forward.
        wait_for("the reader serving", lambda: self.serving())
        do_action(app, "push button", "Genesis 1-4")
        wait_for("shown", lambda: "Normal" in run("xprop", "-id", str(reader), "WM_STATE"))
        self.finish(process, window)

    @staticmethod
    def active_window():
        out = run("xprop", "-root", "_NET_ACTIVE_WINDOW")
        found = [w for w in out.split() if w.startswith("0x")]
        return int(found[0], 16) if found else None

    def start_program(self, path, show_command=None):
        import subprocess
        log = open(os.path.join(self.home.name, "reader.log"), "a")
        self.addCleanup(log.close)
        env = dict(self.env)
        if show_command:
            env["PELARIN_SHOW_COMMAND"] = show_command
        process = subprocess.Popen([path], env=env, stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process


if __name__ == "__main__":
    unittest.main()
