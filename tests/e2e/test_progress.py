# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""Reading progress on a real desktop: the verse button's menu and description, the progress
window, and the reminder against a notification server of the tests' own."""

import json
import os
import signal
import subprocess
import sys
import unittest

from desktop import (ProgramTestCase, accessible_app, accessible_controls, client_geometry,
                     do_action, find_control, find_window, find_windows, is_checked,
                     net_wm_state, outer_position, run, transient_for, wait_for)
from test_verse_link import VerseLink

HERE = os.path.dirname(os.path.abspath(__file__))


def read_text(path):
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return ""


class ProgressTestCase(ProgramTestCase):

    # A press starts the Bible reader, which outlives Pelarin; each test ends without it.
    readers = VerseLink.readers
    stop_readers = VerseLink.stop_readers
    serving = VerseLink.serving

    def setUp(self):
        super().setUp()
        self.first_stage = os.path.join(os.environ["PELARIN_DRIVES"], "c", "qvwin", "qvwin")
        self.addCleanup(self.stop_readers)
        self.env["XDG_DATA_HOME"] = os.path.join(self.home.name, ".local", "share")
        self.marks = os.path.join(self.env["XDG_DATA_HOME"], "pelarin", "read.txt")
        self.preferences = os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin",
                                        "preferences.ini")
        self.autostart = os.path.join(self.env["XDG_CONFIG_HOME"], "autostart",
                                      "org.pelarin.Pelarin.desktop")
        self.settings = os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin.ini")

    def write(self, path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def open_pelarin(self, when):
        process = self.start("pelarin", fake_time=when)
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        return process, window, accessible_app("pelarin")

    def verse_button(self, app, caption):
        return find_control(app, "push button", caption)

    def description(self, app, caption):
        return self.verse_button(app, caption).description

    def open_menu(self, how, again=False):
        """Opens the verse button's menu by `how` and returns it as a screen reader meets it.
        A popup menu is no child of the application's accessible tree: a screen reader finds
        it by the focus that its items take, so the menu is found the same way, by moving the
        focus to an item. With `again`, `how` is tried anew while no menu comes: the X server
        may hand the first click after a menu closed by a screen reader to the closed menu."""
        import pyatspi
        from gi.repository import GLib
        focused = []
        listener = lambda event: focused.append(event.source)
        pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused")
        try:
            how()
            context = GLib.MainContext.default()
            tries = [0]

            def menu():
                tries[0] += 1
                if again and tries[0] % 8 == 0:
                    how()
                run("xdotool", "key", "Down")
                while context.iteration(False):
                    pass
                for source in focused:
                    try:
                        if source.getRoleName() == "menu item":
                            return source.parent
                    except GLib.Error:
                        continue  # an item of a menu that has closed since
                return None
            return wait_for("the context menu", menu, interval=0.2)
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:focused")

    def menu_item(self, menu, name):
        for item in menu:
            if item is not None and item.name == name:
                return item
        raise AssertionError(f"no menu item {name!r}")

    def choose(self, menu, name):
        self.menu_item(menu, name).queryAction().doAction(0)

    def right_click(self, window):
        return lambda: self.click_verse_button(window)

    def menu_by_click(self, window):
        return self.open_menu(self.right_click(window), again=True)

    def click_verse_button(self, window, button=3):
        left, top, _, _ = client_geometry(window)
        # The verse button's middle: its panel is at 45, 27 and 154 x 22.
        run("xdotool", "mousemove", str(left + 45 + 77), str(top + 27 + 11))
        run("xdotool", "click", str(button))

    def finish(self, process, window):
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)


class VerseButtonMenu(ProgressTestCase):

    def test_menu_marks_and_the_description_tells(self):
        self.write(self.marks, "# kept as it is\n2026-12-01 read on 2026-12-02\n")
        process, window, app = self.open_pelarin("2026-12-21 12:00:00")
        self.assertEqual(self.description(app, "1 Peter 1-5"), "Not read")

        menu = self.menu_by_click(window)
        self.screenshot("progress-menu")
        self.assertEqual([(item.getRoleName(), item.name) for item in menu],
                         [("menu item", "Mark as Read"), ("menu item", "Go to First Unread Day"),
                          ("separator", ""), ("menu item", "Reading Progress…"),
                          ("menu item", "Export Calendar…")])
        self.assertFalse(is_checked(self.menu_item(menu, "Mark as Read")))
        self.choose(menu, "Mark as Read")
        wait_for("the mark", lambda: "2026-12-21" in read_text(self.marks))
        self.assertEqual(read_text(self.marks),
                         "# kept as it is\n2026-12-01 read on 2026-12-02\n"
                         "2026-12-21 read on 2026-12-21\n")
        wait_for("the description", lambda: self.description(app, "1 Peter 1-5")
                 == "Read on 12/21/26")
        # Marking starts nothing.
        self.assertEqual(read_text(os.path.join(self.env["XDG_STATE_HOME"], "pelarin", "qvwin",
                                                "starts.log")), "")

        # From the keyboard: Shift+F10 and the Menu key on the focused button; the check item
        # shows the mark and takes it away again.
        self.verse_button(app, "1 Peter 1-5").queryComponent().grabFocus()
        menu = self.open_menu(lambda: run("xdotool", "key", "shift+F10"))
        self.assertTrue(is_checked(self.menu_item(menu, "Mark as Read")))
        run("xdotool", "key", "Escape")
        menu = self.open_menu(lambda: run("xdotool", "key", "Menu"))
        self.choose(menu, "Mark as Read")
        wait_for("the mark gone", lambda: "2026-12-21" not in read_text(self.marks))
        wait_for("the description", lambda: self.description(app, "1 Peter 1-5") == "Not read")

        # The first unread day of the year, here the first of January.
        self.choose(self.menu_by_click(window), "Go to First Unread Day")
        wait_for("1 January", lambda: ("push button", "1/1/26") in accessible_controls(app))
        self.assertIn(("push button", "Genesis 1-4"), accessible_controls(app))

        # The window is what it was.
        _, _, width, height = client_geometry(window)
        self.assertEqual((width, height), (201, 51))
        self.finish(process, window)
        self.assertEqual(read_text(self.settings), "[Pelarin]\nLeft=100\nTop=100\nOnTop=0\n")

    def test_export_calendar_saves_the_shown_year(self):
        process, window, app = self.open_pelarin("2026-12-21 12:00:00")
        self.choose(self.menu_by_click(window), "Export Calendar…")
        dialog = wait_for("the file dialog", lambda: find_window("Export Calendar"))
        wait_for("its frame", lambda: client_geometry(dialog)[2] > 0)
        self.screenshot("export-calendar")
        target = os.path.join(self.home.name, "my-plan.ics")
        # The file name field has the focus, holding the suggested name.
        run("xdotool", "key", "--window", str(dialog), "ctrl+a")
        run("xdotool", "type", "--window", str(dialog), target)
        run("xdotool", "key", "--window", str(dialog), "Return")
        wait_for("the calendar", lambda: read_text(target).endswith("END:VCALENDAR\n"))
        text = read_text(target)
        self.assertTrue(text.startswith("BEGIN:VCALENDAR\n"))
        self.assertEqual(text.count("BEGIN:VEVENT"), 365)
        self.assertIn("DTSTART;VALUE=DATE:20261221\nDTEND;VALUE=DATE:20261222\n"
                      "SUMMARY:1 Peter 1-5\n", text)
        with open(target, "rb") as f:
            self.assertNotIn(b"\n", f.read().replace(b"\r\n", b""))
        self.finish(process, window)

    def test_a_press_marks_the_shown_day_but_never_the_leap_day(self):
        process, window, app = self.open_pelarin("2028-03-01 12:00:00")
        starts = os.path.join(self.env["XDG_STATE_HOME"], "pelarin", "qvwin", "starts.log")
        do_action(app, "push button", "Previous day")
        wait_for("29 February", lambda: ("push button", "Leap Year") in accessible_controls(app))
        do_action(app, "push button", "Leap Year")
        wait_for("the start", lambda: read_text(starts).count("start") == 1)
        do_action(app, "push button", "Previous day")
        wait_for("28 February", lambda: ("push button", "2/28/28") in accessible_controls(app))
        caption = [name for role, name in accessible_controls(app)
                   if role == "push button" and name not in ("About Pelarin", "Previous day",
                                                             "Next day", "2/28/28")][0]
        do_action(app, "push button", caption)
        wait_for("the mark", lambda: read_text(self.marks) == "2028-02-28 read on 2028-03-01\n")
        wait_for("the second start", lambda: read_text(starts).count("start") == 2)
        wait_for("the description", lambda: self.description(app, caption) == "Read on 3/1/28")
        self.finish(process, window)


class ProgressWindow(ProgressTestCase):

    def open_window(self, window, app):
        self.choose(self.menu_by_click(window), "Reading Progress…")
        return wait_for("the progress window", lambda: find_window("Reading Progress"))

    def test_summary_list_marks_and_choices(self):
        self.write(self.marks, "2026-01-01\n2026-01-02\nmy note\n2026-12-21\n2025-12-31\n")
        process, window, app = self.open_pelarin("2026-12-21 12:00:00")
        progress = self.open_window(window, app)
        wait_for("its frame", lambda: client_geometry(progress)[2] > 0)
        # 1 January to 20 December are 354 days, of which two are read.
        self.assertIn(("label", "3 of 365 readings read, 352 behind"), accessible_controls(app))
        # A window of its own, not kept above others nor tied to the main window.
        self.assertNotIn("_NET_WM_STATE_ABOVE", net_wm_state(progress))
        self.assertIsNone(transient_for(progress))
        # A screen reader meets it as a window of its own, as it meets the main window.
        self.assertEqual([(w.getRoleName(), w.name) for w in app],
                         [("frame", "Pelarin"), ("frame", "Reading Progress")])
        self.screenshot("progress-window")

        # A screen reader reads the days as table cells: date, reading, mark.
        names = [name for role, name in accessible_controls(app) if role == "table cell"]
        self.assertEqual(names[:6], ["1/1/26", "Genesis 1-4", "Read",
                                     "1/2/26", "Genesis 5-8", "Read"])
        # The day in focus is the one the main window shows; Space marks it, Home goes to the
        # first day, Down to the next, Space takes its mark away, Enter shows it.
        run("xdotool", "key", "--window", str(progress), "Up", "space")
        wait_for("20 December marked", lambda: "2026-12-20 read on 2026-12-21"
                 in read_text(self.marks))
        run("xdotool", "key", "--window", str(progress), "Home", "Down", "space")
        wait_for("2 January unmarked", lambda: "2026-01-02" not in read_text(self.marks))
        self.assertEqual(read_text(self.marks),
                         "2026-01-01\nmy note\n2026-12-20 read on 2026-12-21\n2026-12-21\n"
                         "2025-12-31\n")
        wait_for("the summary", lambda: ("label", "3 of 365 readings read, 352 behind")
                 in accessible_controls(app))
        run("xdotool", "key", "--window", str(progress), "Return")
        wait_for("2 January in the main window",
                 lambda: ("push button", "1/2/26") in accessible_controls(app))
        self.assertEqual(self.description(app, "Genesis 5-8"), "Not read")

        # One window at a time.
        self.open_window(window, app)
        self.assertEqual(len(find_windows("Reading Progress")), 1)

        # Starting at log-in: a valid desktop entry, and gone again when the box is cleared.
        do_action(app, "check box", "Start Pelarin when I log in")
        wait_for("the autostart entry", lambda: os.path.exists(self.autostart))
        entry = read_text(self.autostart)
        self.assertIn("\nType=Application\n", entry)
        self.assertRegex(entry, r"\nExec=/\S*/bin/pelarin\n")
        run("desktop-file-validate", self.autostart)
        do_action(app, "check box", "Start Pelarin when I log in")
        wait_for("the entry gone", lambda: not os.path.exists(self.autostart))
        # The reminder's choice is kept apart from the settings file.
        reminder = find_control(app, "check box", "Remind me of today's reading")
        self.assertFalse(is_checked(reminder))
        do_action(app, "check box", "Remind me of today's reading")
        wait_for("the choice kept", lambda: read_text(self.preferences)
                 == "[Progress]\nReminder=1\n")

        # Closing the main window ends the program with the progress window open.
        self.finish(process, window)
        self.assertEqual(read_text(self.settings), "[Pelarin]\nLeft=100\nTop=100\nOnTop=0\n")


class Reminder(ProgressTestCase):

    def start_server(self, *args):
        record = os.path.join(self.home.name, "notifications.jsonl")
        server = subprocess.Popen([sys.executable, os.path.join(HERE, "notification_server.py"),
                                   record, *args], env=self.env)
        self.addCleanup(lambda: (server.terminate(), server.wait()))
        wait_for("the notification server", lambda: "ready" in read_text(record))
        return server, record

    def calls(self, record, method):
        return [call for call in map(json.loads, read_text(record).splitlines())
                if call["method"] == method]

    def test_reminds_at_start_and_at_midnight_and_opens_today(self):
        server, record = self.start_server()
        self.write(self.preferences, "[Progress]\nReminder=1\n")
        # Two seconds before midnight, so that the day turns while the test watches.
        process, window, app = self.open_pelarin("2026-12-21 23:59:57")
        [first] = wait_for("the reminder", lambda: self.calls(record, "Notify"))
        self.assertEqual(first["summary"], "Today's reading")
        self.assertEqual(first["body"], "1 Peter 1-5")
        self.assertEqual(first["actions"], ["default", "Open"])
        self.assertEqual(first["app"], "Pelarin")
        second = wait_for("the reminder of the next day",
                          lambda: self.calls(record, "Notify")[1:], timeout=15)[0]
        self.assertEqual(second["body"], "2 Peter 1-3")
        wait_for("the next day", lambda: ("push button", "12/22/26") in accessible_controls(app))

        # "Open" does what a press does for today: the Bible program starts and the day is read.
        server.send_signal(signal.SIGUSR1)
        wait_for("the mark", lambda: read_text(self.marks).startswith("2026-12-22"))
        starts = os.path.join(self.env["XDG_STATE_HOME"], "pelarin", "qvwin", "starts.log")
        wait_for("the start", lambda: "start" in read_text(starts))
        # Once today is read, the reminder goes.
        wait_for("the reminder withdrawn", lambda: [c["id"] for c in
                                                    self.calls(record, "CloseNotification")]
                 == [second["id"]])
        self.finish(process, window)
        self.assertEqual(len(self.calls(record, "Notify")), 2)

    def test_no_reminder_when_today_is_read_or_it_is_off(self):
        server, record = self.start_server()
        self.write(self.marks, "2026-12-21\n")
        self.write(self.preferences, "[Progress]\nReminder=1\n")
        process, window, app = self.open_pelarin("2026-12-21 12:00:00")
        self.finish(process, window)
        os.remove(self.preferences)
        os.remove(self.marks)
        process, window, app = self.open_pelarin("2026-12-21 12:00:00")
        self.finish(process, window)
        self.assertEqual(self.calls(record, "Notify"), [])

    def test_without_a_server_or_with_one_that_refuses_it_stays_quiet(self):
        self.write(self.preferences, "[Progress]\nReminder=1\n")
        for refuse in (False, True):
            with self.subTest(refuse=refuse):
                if refuse:
                    server, record = self.start_server("--refuse")
                process, window, app = self.open_pelarin("2026-12-21 12:00:00")
                # The reminder is asked for at start and again on taking the mark away.
                do_action(app, "push button", "1 Peter 1-5")
                wait_for("the mark", lambda: "2026-12-21" in read_text(self.marks))
                self.choose(self.menu_by_click(window), "Mark as Read")
                wait_for("the mark gone", lambda: "2026-12-21" not in read_text(self.marks))
                self.finish(process, window)
                if refuse:
                    self.assertEqual(len(self.calls(record, "Notify")), 2)
                    server.terminate()
                    server.wait()
                log = read_text(os.path.join(self.home.name, "pelarin.log"))
                self.assertLessEqual(log.count("pelarin: no reminder"), 1, log)
                os.remove(os.path.join(self.home.name, "pelarin.log"))


if __name__ == "__main__":
    unittest.main()
