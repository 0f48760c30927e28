# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""A press that has to wait (a Bible program that never serves, a server that never answers)
leaves the window answering, and does not hold up the end of the program."""

import os
import signal
import subprocess
import sys
import time
import unittest

from desktop import (ProgramTestCase, accessible_app, accessible_controls, do_action,
                     find_window, processes_with, wait_for)

# A Bible program that records each start (its show command and its pid) and then stays
# without ever offering its service.
NEVER_SERVES = """#!/bin/sh
echo "start show=$PELARIN_SHOW_COMMAND pid=$$" >> "$(dirname "$0")/starts.log"
exec sleep 60
"""

# A server that owns the Bible program's bus name and takes every call without answering.
MUTE_SERVER = """
import sys
from gi.repository import Gio, GLib
XML = '''<node><interface name="org.pelarin.Dde.Server">
<method name="Connect"><arg type="s" direction="in"/><arg type="u" direction="out"/>
<arg type="o" direction="out"/></method></interface></node>'''
held = []
def call(connection, sender, path, interface, method, parameters, invocation):
    held.append(invocation)
def acquired(connection, name):
    print("serving", flush=True)
def bus_acquired(connection, name):
    connection.register_object("/org/pelarin/Dde", Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0],
                               call, None, None)
Gio.bus_own_name(Gio.BusType.SESSION, "org.pelarin.Dde.QVWIN", Gio.BusNameOwnerFlags.NONE,
                 bus_acquired, acquired, None)
GLib.MainLoop().run()
"""


class PressWaits(ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.bible = os.path.join(self.home.name, "bible")
        self.install_program(self.bible)
        self.addCleanup(self.stop_started)

    def install_program(self, folder):
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "qvwin")
        with open(path, "w") as f:
            f.write(NEVER_SERVES)
        os.chmod(path, 0o755)

    def starts(self, folder=None):
        try:
            with open(os.path.join(folder or self.bible, "starts.log")) as f:
                return [line.split(" pid=")[0] for line in f.read().splitlines()]
        except FileNotFoundError:
            return []

    def stop_started(self):
        for folder in (self.bible, getattr(self, "latin1", None)):
            if not folder:
                continue
            try:
                with open(os.path.join(folder, "starts.log")) as f:
                    pids = [int(line.split(" pid=")[1]) for line in f.read().splitlines()]
            except FileNotFoundError:
                continue
            for pid in pids:
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass

    def settings_file(self):
        return os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin.ini")

    def open_pelarin(self, directory=None):
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        with open(self.settings_file(), "wb") as f:
            f.write(b"[Pelarin]\nDirectory=" + (directory or os.fsencode(self.bible)) + b"\n")
        process = self.start("pelarin", fake_time="2026-01-01 08:00:00")
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        return process, window, accessible_app("pelarin")

    def names(self, app):
        return [name for _, name in accessible_controls(app)]

    def assert_answers_at_once(self, app):
        """The arrow works and its caption shows within 0.3 s."""
        begin = time.monotonic()
        do_action(app, "push button", "Next day")
        wait_for("the next day", lambda: "Genesis 5-8" in self.names(app), timeout=5,
                 interval=0.005)
        self.assertLess(time.monotonic() - begin, 0.3)

    def finish(self, process, window):
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)

    def press_and_see_both_starts(self, app, within):
        """Presses the verse button; the window answers while the press waits, and the press
        makes its two starts, in order, and nothing else."""
        do_action(app, "push button", "Genesis 1-4")
        wait_for("the launch", lambda: self.starts())
        self.assert_answers_at_once(app)
        wait_for("the fallback start", lambda: len(self.starts()) == 2, timeout=within)
        self.assertEqual(self.starts(), ["start show=1", "start show=7"])

    def test_a_program_that_never_serves_does_not_hold_up_the_window(self):
        process, window, app = self.open_pelarin()
        # The launch's wait for the program (5 s), one connect, the fallback start, its wait.
        self.press_and_see_both_starts(app, within=15)
        self.screenshot("press-waits")
        self.finish(process, window)

    def test_an_end_during_a_press_is_at_once_and_writes_the_settings(self):
        for how in ("signal", "close"):
            with self.subTest(how):
                self.stop_started()
                if os.path.exists(os.path.join(self.bible, "starts.log")):
                    os.remove(os.path.join(self.bible, "starts.log"))
                process, window, app = self.open_pelarin()
                do_action(app, "check box", "Keep on top")
                do_action(app, "push button", "Genesis 1-4")
                wait_for("the launch", lambda: self.starts())
                begin = time.monotonic()
                if how == "signal":
                    process.send_signal(signal.SIGTERM)
                else:
                    self.close_window(window)
                self.assertEqual(process.wait(timeout=10), 0)
                self.assertLess(time.monotonic() - begin, 0.5)
                with open(self.settings_file()) as f:
                    self.assertIn("OnTop=1", f.read().splitlines())
                # What was left of the press is dropped; the program it started runs on.
                self.assertEqual(self.starts(), ["start show=1"])

    def test_a_server_that_never_answers_does_not_hold_up_the_window(self):
        server = subprocess.Popen([sys.executable, "-c", MUTE_SERVER], env=self.env,
                                  stdout=subprocess.PIPE, text=True)
        self.processes.append(server)
        self.assertEqual(server.stdout.readline().strip(), "serving")
        process, window, app = self.open_pelarin()
        # The server owns the name: no readiness wait, only the connects' bound of a second
        # each, with the fallback start between them.
        self.press_and_see_both_starts(app, within=5)
        self.finish(process, window)

    def test_a_folder_name_that_is_not_utf8_reaches_the_program(self):
        self.latin1 = os.fsdecode(os.path.join(os.fsencode(self.home.name), b"caf\xe9"))
        self.install_program(self.latin1)
        process, window, app = self.open_pelarin(directory=os.fsencode(self.latin1))
        do_action(app, "push button", "Genesis 1-4")
        wait_for("the launch", lambda: self.starts(self.latin1))
        self.assertEqual(self.starts(self.latin1)[0], "start show=1")
        self.finish(process, window)


class NoSessionBus(ProgramTestCase):

    def bus_programs(self):
        """Bus daemons and launchers that run on this test's display."""
        return set(processes_with({"dbus-daemon", "dbus-launch"},
                                  ("DISPLAY=" + os.environ["DISPLAY"]).encode()))

    def test_no_bus_daemon_is_left_behind(self):
        before = self.bus_programs()
        env = {k: v for k, v in self.env.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        self.env = env
        process = self.start("pelarin")
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)
        left = self.bus_programs() - before
        for pid in left:
            os.kill(pid, signal.SIGTERM)
        self.assertEqual(left, set())


if __name__ == "__main__":
    unittest.main()
