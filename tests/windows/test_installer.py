#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The Windows installer under wine: a silent install puts the program in Program Files with
a Start-menu entry, and the silent uninstall takes all of it away but the user's settings."""
import subprocess
import sys
import unittest

from winetest import BUILD, WINE, WineDesktop, poll

VERSION = "2.0"


class Installer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = WineDesktop("installer")

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def test_installs_and_uninstalls_silently(self):
        desktop = self.desktop
        folder = desktop.drive_c / "Program Files" / "Pelarin"
        shortcut = (desktop.drive_c / "ProgramData" / "Microsoft" / "Windows" / "Start Menu"
                    / "Programs" / "Pelarin.lnk")
        setup = BUILD / f"pelarin-{VERSION}-win64-setup.exe"

        self.assertEqual(desktop.run(str(setup), "/S"), 0)
        self.assertTrue(poll(lambda: (folder / "uninstall.exe").exists(), timeout=30))
        self.assertEqual((folder / "pelarin.exe").read_bytes(), (BUILD / "pelarin.exe").read_bytes())
        self.assertTrue(shortcut.exists(), "no Start-menu entry")

        # The installed program runs and keeps its settings where users keep theirs.
        settings = desktop.appdata / "pelarin.ini"
        program = subprocess.Popen([WINE, str(folder / "pelarin.exe")], env=desktop.env,
                                   stdin=subprocess.DEVNULL, stdout=desktop.log,
                                   stderr=desktop.log, start_new_session=True)
        self.assertTrue(poll(lambda: (desktop.drive("window", "TForm1", check=False) or "")
                             .startswith("visible"), timeout=20))
        desktop.drive("close")
        self.assertEqual(program.wait(10), 0)
        self.assertTrue(settings.exists())
        kept = settings.read_bytes()

        # The uninstaller runs a copy of itself and returns at once: wait for its work.
        self.assertEqual(desktop.run(str(folder / "uninstall.exe"), "/S"), 0)
        self.assertTrue(poll(lambda: not folder.exists(), timeout=30),
                        f"left behind: {sorted(p.name for p in folder.iterdir())}"
                        if folder.exists() else "")
        self.assertFalse(shortcut.exists())
        self.assertEqual(settings.read_bytes(), kept, "the user's settings went with it")


if __name__ == "__main__":
    sys.exit(unittest.main())
