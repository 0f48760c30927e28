# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The program as the Debian package installs it: the menu entries and what they name, the
command line, and the window with a press that reaches the installed Bible program."""

import os
import re
import signal
import struct
import subprocess
import sys
import unittest

# The desktop helpers of the end-to-end tests.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import package
from desktop import (ProgramTestCase, accessible_app, bus_owner_pid, do_action, find_window,
                     passage_text, run, wait_for, xprop)

PACKAGE_DIR = os.environ["PELARIN_PACKAGE_DIR"]
ROOT = package.installed_root(PACKAGE_DIR)
APP_ID = "org.pelarin.Pelarin"
READER_SERVICE = "org.pelarin.Dde.QVWIN"
GENESIS_1_4 = b'execute format=1 length=22 accepted\n[GoTo("Genesis 1-4")]\x00\n'


def installed(path):
    return os.path.join(ROOT, path.lstrip("/"))


def desktop_entry(app_id=APP_ID):
    entry = {}
    with open(installed(f"/usr/share/applications/{app_id}.desktop")) as f:
        for line in f:
            key, equals, value = line.rstrip("\n").partition("=")
            if equals and not key.startswith("#"):
                entry[key] = value
    return entry


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">II", header[16:24])


def package_version():
    return run("dpkg-deb", "-f", package.deb_file(PACKAGE_DIR), "Version").strip()


class InstalledFiles(unittest.TestCase):

    def test_menu_entry_names_the_installed_program_and_icons(self):
        entry = desktop_entry()
        self.assertTrue(os.access(installed("/usr/bin/" + entry["Exec"].split()[0]), os.X_OK))
        for size in (16, 22, 24, 32, 48, 64, 128, 256):
            icon = installed(f"/usr/share/icons/hicolor/{size}x{size}/apps/{entry['Icon']}.png")
            self.assertEqual(png_size(icon), (size, size), icon)
        with open(installed(f"/usr/share/icons/hicolor/scalable/apps/{entry['Icon']}.svg")) as f:
            self.assertTrue(f.read().startswith('<svg xmlns="http://www.w3.org/2000/svg"'))
        with open(installed(f"/usr/share/metainfo/{APP_ID}.metainfo.xml")) as f:
            metainfo = f.read()
        self.assertIn(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>', metainfo)
        self.assertIn(f'<release version="{package_version()}"', metainfo)
        self.assertTrue(os.path.isfile(installed("/usr/share/man/man1/pelarin.1.gz")))


class CommandLine(unittest.TestCase):
    """Answers that need no display: there is none in their environment."""

    def test_answers(self):
        usage = "Usage: pelarin [Qt option]...\n"
        rows = [
            # arguments, exit code, standard output begins with, standard error begins with
            (["--help"], 0, usage, ""),
            (["--version"], 0, f"pelarin {package_version()}\n", ""),
            (["--today"], 2, "", "pelarin: unknown option '--today'\n" + usage),
            (["Genesis"], 2, "", "pelarin: unexpected argument 'Genesis'\n" + usage),
        ]
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for arguments, code, out, err in rows:
            with self.subTest(arguments=arguments):
                done = subprocess.run([installed("/usr/bin/pelarin"), *arguments], env=env,
                                      capture_output=True, text=True, timeout=30)
                self.assertEqual(done.returncode, code, done.stderr)
                self.assertTrue(done.stdout.startswith(out) and (out or not done.stdout),
                                done.stdout)
                self.assertTrue(done.stderr.startswith(err) and (err or not done.stderr),
                                done.stderr)


class InstalledProgram(ProgramTestCase):

    binary_dir = installed("/usr/bin")

    def setUp(self):
        super().setUp()
        self.executes = os.path.join(self.env["XDG_STATE_HOME"], "pelarin", "qvwin",
                                     "executes.log")
        self.addCleanup(self.stop_reader)

    def stop_reader(self):
        pid = bus_owner_pid(READER_SERVICE)
        if pid:
            os.kill(pid, signal.SIGTERM)
            wait_for("the reader gone", lambda: bus_owner_pid(READER_SERVICE) is None)

    def executes_received(self):
        try:
            with open(self.executes, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def test_window_shows_and_a_press_reaches_the_installed_bible_program(self):
        # A toolkit option on the command line still reaches the toolkit.
        process = self.start("pelarin", "-name", "pelarin-installed",
                             fake_time="2026-01-01 08:00:00")
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        # Docks group the window under the menu entry by the class part.
        wm_class = re.findall(r'"([^"]*)"', xprop(window, "WM_CLASS"))
        self.assertEqual(wm_class, ["pelarin-installed", desktop_entry()["StartupWMClass"]])

        do_action(accessible_app("pelarin"), "push button", "Genesis 1-4")
        wait_for("the reading received", lambda: self.executes_received() == GENESIS_1_4)
        serving = bus_owner_pid(READER_SERVICE)
        # The process started from c:\qvwin serves, having become the reader itself.
        self.assertEqual(os.readlink(f"/proc/{serving}/exe"),
                         installed("/usr/libexec/pelarin/pelarin-reader"))
        with open(f"/proc/{serving}/cmdline", "rb") as f:
            self.assertEqual(f.read().split(b"\0")[0].decode(),
                             installed("/usr/libexec/pelarin/drives/c/qvwin/qvwin"))
        self.screenshot("installed")

        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)

    def test_the_reader_from_its_menu_entry_opens_without_a_reading(self):
        entry = desktop_entry("org.pelarin.Reader")
        self.assertEqual(entry["Exec"], "/usr/libexec/pelarin/drives/c/qvwin/qvwin")
        self.start(installed(entry["Exec"]))
        window = wait_for("the reader's window", lambda: find_window("Pelarin Reader"))
        self.assertEqual(re.findall(r'"([^"]*)"', xprop(window, "WM_CLASS"))[1],
                         entry["StartupWMClass"])
        wait_for("its message", lambda: passage_text().startswith("No reading has been sent."))
        self.assertIsNotNone(bus_owner_pid(READER_SERVICE))


if __name__ == "__main__":
    unittest.main()
