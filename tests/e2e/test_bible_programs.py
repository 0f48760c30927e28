# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The verse button with the folders c:\\xiphos and c:\\bibletime: the real Xiphos and BibleTime
behind the bridges, on a desktop of their own."""

import os
import re
import shutil
import signal
import subprocess
import unittest

from gi.repository import GLib

from desktop import (ProgramTestCase, bus_owner_pid, do_action, find_window, processes_with,
                     wait_for)

XIPHOS = shutil.which("xiphos", path="/usr/bin")
BIBLETIME = shutil.which("bibletime", path="/usr/bin")
QVWIN_NAME = "org.pelarin.Dde.QVWIN"


def bus_call(*args):
    return subprocess.run(["dbus-send", "--session", "--print-reply", *args],
                          capture_output=True, text=True)


def xiphos_reference():
    """What Xiphos answers to getCurrentReference, or None while it does not answer."""
    out = bus_call("--dest=org.xiphos.remote", "/org/xiphos/remote/ipc",
                   "org.xiphos.remote.getCurrentReference")
    found = re.search(r'string "(.*)"', out.stdout)
    return found.group(1) if out.returncode == 0 and found else None


def chapter_of(reference):
    """The chapter of a reference such as "Ps 119:1"; its book's name depends on the locale."""
    found = re.search(r"(\d+):\d+$", reference or "")
    return int(found.group(1)) if found else None


def programs_on_this_desktop(name):
    """Processes called `name` whose display is this test's own."""
    return processes_with({name}, b"DISPLAY=" + os.environ["DISPLAY"].encode())


def accessible_names(app, role):
    names = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            if child.getRoleName() == role:
                names.append(child.name)
            walk(child)

    walk(app)
    return names


def accessible_app_of(pid, timeout=10.0):
    """The accessible application of the process `pid`: a desktop's tree may still hold the
    applications of programs that have gone, under the same name."""
    import pyatspi

    def look():
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        return None

    return wait_for(f"the accessible application of {pid}", look, timeout)


def xiphos_verse_list():
    """The first and the last verse of Xiphos's verse list."""
    pids = programs_on_this_desktop("xiphos")
    if len(pids) != 1:
        return None
    app = accessible_app_of(pids[0])

    def walk(node):
        for child in node:
            if child is None:
                continue
            if child.getRoleName() == "table":
                rows = [child.getChildAtIndex(i) for i in range(child.childCount)]
                # Rows that are gone already: the list is being filled.
                if None in rows:
                    return None
                rows = [row.name for row in rows]
                # The first child is the column's header.
                if rows and rows[0] == "Results" and len(rows) > 1:
                    return rows[1], rows[-1]
            found = walk(child)
            if found:
                return found
        return None

    try:
        return walk(app)
    except GLib.Error:
        pass  # Xiphos rebuilds its widgets meanwhile: look again
    return None


class BiblePrograms(ProgramTestCase):

    def setUp(self):
        super().setUp()
        # Xiphos warns in a modal box on every start under a locale that is not installed.
        self.env["LC_ALL"] = "en_US.UTF-8"
        self.env["LANG"] = "en_US.UTF-8"
        self.addCleanup(self.end_started_programs)

    def open_pelarin(self, when, folder, env=None):
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin.ini"), "w") as f:
            f.write(f"[Pelarin]\nDirectory={folder}\n")
        process = self.start("pelarin", fake_time=when, env=env)
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        return process, window, accessible_app_of(process.pid)

    def finish(self, process, window):
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)

    def end_started_programs(self):
        # Pelarin leaves the Bible programs running, and they outlive the bridge by design.
        for name in ("xiphos", "bibletime"):
            for pid in programs_on_this_desktop(name):
                os.kill(pid, signal.SIGKILL)
        bridge = bus_owner_pid(QVWIN_NAME)
        if bridge:
            os.kill(bridge, signal.SIGTERM)
            wait_for("the bridge gone", lambda: bus_owner_pid(QVWIN_NAME) is None)

    def start_xiphos(self):
        log = open(os.path.join(self.home.name, "xiphos.log"), "a")
        self.addCleanup(log.close)
        subprocess.Popen([XIPHOS], env=self.env, stdout=log, stderr=subprocess.STDOUT)
        wait_for("Xiphos answering", xiphos_reference, timeout=30)

    @unittest.skipUnless(XIPHOS, "xiphos is not installed")
    def test_readings_reach_a_running_xiphos(self):
        self.start_xiphos()
        # Each reading's first chapter differs from the one before, so a reading that did not
        # arrive shows.
        readings = [
            ("2026-09-21", "Obadiah, Jonah", 1, ("Obadiah 1:1", "Jonah 4:11")),
            ("2026-06-27", "Psalms 119", 119, ("Psalms 119:1", "Psalms 119:176")),
            ("2026-09-27", "Haggai", 1, ("Haggai 1:1", "Haggai 2:23")),
            ("2026-07-15", "Song of Songs 5-8", 5, ("Song of Solomon 5:1", "Song of Solomon 8:14")),
            ("2026-12-24", "2 John, 3 John, Jude", 1, ("II John 1:1", "Jude 1:25")),
        ]
        for day, reading, chapter, verse_list in readings:
            with self.subTest(reading=reading):
                process, window, app = self.open_pelarin(f"{day} 08:00:00", "c:\\xiphos")
                try:
                    do_action(app, "push button", reading)
                    wait_for(f"the verse list of {reading}",
                             lambda: xiphos_verse_list() == verse_list)
                    wait_for(f"the text at chapter {chapter}",
                             lambda: chapter_of(xiphos_reference()) == chapter)
                finally:
                    self.finish(process, window)
        self.assertEqual(len(programs_on_this_desktop("xiphos")), 1)
        self.screenshot("xiphos-running")

    @unittest.skipUnless(XIPHOS, "xiphos is not installed")
    def test_two_quick_presses_start_xiphos_once_with_the_reading(self):
        process, window, app = self.open_pelarin("2026-06-27 08:00:00", "c:\\xiphos")
        do_action(app, "push button", "Psalms 119")
        do_action(app, "push button", "Psalms 119")
        wait_for("Xiphos at Psalm 119", lambda: chapter_of(xiphos_reference()) == 119, timeout=30)
        wait_for("its verse list",
                 lambda: xiphos_verse_list() == ("Psalms 119:1", "Psalms 119:176"))
        # Both presses reached the bridge before Xiphos answered: a second start would run now.
        self.assertEqual(len(programs_on_this_desktop("xiphos")), 1)
        self.finish(process, window)

    def press_until_the_reader_says(self, folder, path, note):
        """Presses Psalms 119 with the Bible program `folder` and only `path` on the PATH, and
        waits for the bridge's reader to show `note`; gives Pelarin's process and window."""
        process, window, app = self.open_pelarin("2026-06-27 08:00:00", folder,
                                                 env={"PATH": path})
        do_action(app, "push button", "Psalms 119")
        bridge = wait_for("the bridge serving", lambda: bus_owner_pid(QVWIN_NAME))
        reader = accessible_app_of(bridge)
        wait_for("the reader's note", lambda: note in accessible_names(reader, "label"))
        return process, window

    def test_missing_xiphos_opens_the_reader_with_the_package_to_install(self):
        empty = os.path.join(self.home.name, "no-programs")
        os.makedirs(empty)
        process, window = self.press_until_the_reader_says(
            "c:\\xiphos", empty, "Xiphos is not installed: install the package xiphos")
        self.screenshot("xiphos-missing")
        self.assertEqual(programs_on_this_desktop("xiphos"), [])
        self.finish(process, window)

    def test_bibletime_that_ends_at_start_leaves_the_reading_to_the_reader(self):
        # A BibleTime that exits with status 3 at once lost every reading without a word.
        programs = os.path.join(self.home.name, "broken-bibletime")
        os.makedirs(programs)
        starts = os.path.join(self.home.name, "bibletime-starts")
        fake = os.path.join(programs, "bibletime")
        with open(fake, "w") as f:
            f.write(f"#!/bin/sh\necho started >> '{starts}'\nexit 3\n")
        os.chmod(fake, 0o755)
        process, window = self.press_until_the_reader_says(
            "c:\\bibletime", programs,
            "BibleTime ended before it could show the reading: it exited with status 3")
        self.screenshot("bibletime-ended")
        with open(starts) as f:
            self.assertEqual(f.read(), "started\n")
        self.finish(process, window)

    @unittest.skipUnless(BIBLETIME, "bibletime is not installed")
    def test_bibletime_not_running_is_started_with_the_reading(self):
        # The user has chosen a default Bible, as BibleTime's settings dialog writes it.
        folder = os.path.join(self.home.name, ".bibletime")
        os.makedirs(folder)
        with open(os.path.join(folder, "bibletimerc"), "w") as f:
            f.write("[General]\nbtconfig_api_version=1\n\n"
                    "[settings]\ndefaults\\standardBible=engKJV2006eb\n")
        # Qt 5 programs find the accessibility bus through a property of the screen, which the
        # bus's launcher sets on a desktop whose display it knows; on this one, the test does.
        address = re.search(r'string "(.*)"', bus_call(
            "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress").stdout).group(1)
        subprocess.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
                        address], check=True)
        process, window, app = self.open_pelarin("2026-06-27 08:00:00", "c:\\bibletime")
        do_action(app, "push button", "Psalms 119")
        started = wait_for("BibleTime started", lambda: programs_on_this_desktop("bibletime"))
        bibletime = accessible_app_of(started[0], timeout=30)
        wait_for("a window at Psalm 119",
                 lambda: any(name.startswith("Psalms 119:1 ")
                             for name in accessible_names(bibletime, "frame")), timeout=30)
        self.screenshot("bibletime-started")
        self.assertEqual(len(programs_on_this_desktop("bibletime")), 1)
        self.finish(process, window)


if __name__ == "__main__":
    unittest.main()
