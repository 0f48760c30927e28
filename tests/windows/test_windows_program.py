#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The Windows program under wine, against a DDEML server of ours: the press, the settings
file, the window and the About dialog, looked at through the windows' own messages."""
import datetime
import shutil
import sys
import time
import unittest

from winetest import TEST_BIN, WineDesktop, poll

CHECK_BOX, ABOUT, UP, DOWN, DATE, VERSE = range(100, 106)

desktop = None


def setUpModule():
    global desktop
    desktop = WineDesktop("program")


def tearDownModule():
    desktop.close()


class Program(unittest.TestCase):
    """One run of the program per test, each with its own settings file and server folder."""

    def setUp(self):
        self.settings = desktop.appdata / "pelarin.ini"
        if self.settings.is_dir():
            self.settings.rmdir()
        self.settings.unlink(missing_ok=True)
        (desktop.drive_c / "windows" / "pelarin.ini").unlink(missing_ok=True)
        self.program = None

    def tearDown(self):
        if self.program and self.program.poll() is None:
            desktop.drive("close", check=False)
            try:
                self.program.wait(10)
            except Exception:
                self.program.kill()
        desktop.kill_servers()

    def install_server(self, folder):
        """qvwin.exe at the Windows path `folder`; returns its log."""
        target = desktop.unix_path(folder)
        target.mkdir(parents=True, exist_ok=True)
        shutil.copy(TEST_BIN / "qvwin.exe", target / "qvwin.exe")
        log = target / "executes.log"
        log.unlink(missing_ok=True)
        return log

    def start(self, settings=None, extra_env=None):
        if settings is not None:
            self.settings.parent.mkdir(parents=True, exist_ok=True)
            self.settings.write_bytes(settings.encode("latin-1"))
        self.program = desktop.start_program(extra_env)
        shown = poll(lambda: (desktop.drive("window", "TForm1", check=False) or "")
                     .startswith("visible"), timeout=20)
        self.assertTrue(shown, "the main window did not show")

    def close(self):
        desktop.drive("close")
        self.assertEqual(self.program.wait(10), 0)

    def window(self, name="TForm1"):
        answer = desktop.drive("window", name).split()
        return answer[:3] + [int(n) for n in answer[3:]]

    @staticmethod
    def executes(log):
        if not log.exists():
            return []
        lines = log.read_text().splitlines()
        return [bytes.fromhex(line.split()[1]) for line in lines if line.startswith("execute ")]

    @staticmethod
    def starts(log):
        if not log.exists():
            return []
        return [line.split(" ", 2)[1:] for line in log.read_text().splitlines()
                if line.startswith("start ")]

    def test_press_delivers_exactly_the_macro_and_a_nul(self):
        log = self.install_server("C:\\qvwin")
        self.start()
        desktop.drive("click", str(DOWN))
        caption = desktop.drive("text", str(VERSE))
        desktop.drive("click", str(VERSE))
        self.assertTrue(poll(lambda: self.executes(log), timeout=15), "no execute arrived")
        # Nothing more comes of the one press.
        time.sleep(1)
        self.assertEqual(self.executes(log), [b'[GoTo("' + caption.encode() + b'")]\0'])
        starts = self.starts(log)
        self.assertEqual(starts[0][0], "1", "the press starts the program shown normally")
        self.assertIn("qvwin.exe", starts[0][1].lower())
        desktop.screenshot("pressed")

    def test_a_quoted_directory_with_blanks_is_found(self):
        log = self.install_server("C:\\My Bible\\QV Win")
        self.start('[Pelarin]\r\nDirectory="C:\\My Bible\\QV Win"\r\n')
        caption = desktop.drive("text", str(VERSE))
        desktop.drive("click", str(VERSE))
        self.assertTrue(poll(lambda: self.executes(log), timeout=15), "no execute arrived")
        self.assertEqual(self.executes(log), [b'[GoTo("' + caption.encode() + b'")]\0'])

    def test_no_program_at_the_folder_leaves_the_window_usable(self):
        self.start("[Pelarin]\r\nDirectory=C:\\nowhere\r\n")
        before = desktop.drive("text", str(DATE))
        desktop.drive("click", str(VERSE))
        self.assertEqual(desktop.drive("answers", "TForm1"), "answers")
        desktop.drive("click", str(DOWN))
        self.assertTrue(poll(lambda: desktop.drive("text", str(DATE)) != before),
                        "the arrow did nothing after the press")
        self.close()
        self.assertIn("Left=", self.settings.read_text())

    def test_window_answers_during_a_slow_start_and_closing_ends_at_once(self):
        log = self.install_server("C:\\qvwin")
        self.start(extra_env={"QVWIN_DELAY_MS": "4000"})
        desktop.drive("click", str(VERSE))
        self.assertTrue(poll(lambda: self.starts(log), timeout=10), "the server did not start")
        # The press waits for the server on its own thread.
        self.assertEqual(desktop.drive("answers", "TForm1"), "answers")
        desktop.drive("click", str(DOWN))
        self.assertFalse(self.executes(log))
        began = time.monotonic()
        self.close()
        self.assertLess(time.monotonic() - began, 3.0)
        text = self.settings.read_text()
        self.assertIn("Left=", text)
        self.assertIn("OnTop=0", text)

    def test_presses_made_meanwhile_wait_their_turn(self):
        log = self.install_server("C:\\qvwin")
        self.start(extra_env={"QVWIN_DELAY_MS": "1500"})
        desktop.drive("click", str(VERSE))
        desktop.drive("click", str(VERSE))
        caption = desktop.drive("text", str(VERSE))
        self.assertTrue(poll(lambda: len(self.executes(log)) >= 2, timeout=20),
                        f"executes: {self.executes(log)}")
        time.sleep(1)
        macro = b'[GoTo("' + caption.encode() + b'")]\0'
        self.assertEqual(self.executes(log), [macro, macro])
        # Each press starts the program: the first copy serves, the second ends at once.
        self.assertEqual([show for show, _ in self.starts(log)], ["1", "1"])

    def test_first_start_opens_at_100_100_and_shows_today(self):
        self.start()
        state, enabled, stacking, left, top, width, height = self.window()
        self.assertEqual((state, enabled, stacking, left, top), ("visible", "enabled", "normal",
                                                                 100, 100))
        self.assertEqual(desktop.drive("checked", str(CHECK_BOX)), "0")
        today = datetime.date.today()
        self.assertEqual(desktop.drive("text", str(DATE)),
                         f"{today.month}/{today.day}/{today.year}")
        self.assertNotIn(desktop.drive("text", str(VERSE)), ("", "VerseButton1"))
        desktop.screenshot("first-start")

    def test_the_date_is_shown_in_the_users_short_format(self):
        # The user's own choice, where the system keeps it. (Every program of the test runs in
        # one locale: wine resets these choices when a program of another locale starts.)
        international = "HKCU\\Control Panel\\International"
        self.assertEqual(desktop.run("reg", "add", international, "/v", "sShortDate", "/d",
                                     "dd.MM.yyyy", "/f"), 0)
        self.addCleanup(desktop.run, "reg", "delete", international, "/v", "sShortDate", "/f")
        self.start()
        today = datetime.date.today()
        self.assertEqual(desktop.drive("text", str(DATE)),
                         f"{today.day:02}.{today.month:02}.{today.year}")

    def test_on_top_is_kept_across_a_restart(self):
        self.start("[Pelarin]\r\nLeft=1500\r\nTop=-50\r\n")
        self.assertEqual(self.window()[3:5], [100, -50])
        desktop.drive("click", str(CHECK_BOX))
        self.assertTrue(poll(lambda: self.window()[2] == "topmost"))
        self.close()
        self.assertIn("OnTop=1", self.settings.read_text())
        self.start()
        self.assertEqual(self.window()[2], "topmost")
        # Asked until it answers: once in a while under wine the helper does not find the new
        # window at the first asking.
        self.assertTrue(poll(lambda: desktop.drive("checked", str(CHECK_BOX), check=False) == "1"))
        desktop.drive("click", str(CHECK_BOX))
        self.assertTrue(poll(lambda: self.window()[2] == "normal"))

    def test_settings_of_the_windows_directory_come_along(self):
        old = desktop.drive_c / "windows" / "pelarin.ini"
        old.write_bytes(b"[Pelarin]\r\nLeft=300\r\nTop=200\r\n")
        self.start()
        self.assertEqual(self.window()[3:5], [300, 200])
        self.close()
        self.assertIn("Left=300", self.settings.read_text())
        self.assertEqual(old.read_bytes(), b"[Pelarin]\r\nLeft=300\r\nTop=200\r\n")

    def test_about_box_is_modal_and_centred_the_first_time(self):
        self.start()
        desktop.drive("click", str(ABOUT))
        self.assertTrue(poll(lambda: self.window("TAboutBox")[0] == "visible"))
        screen_width, screen_height = (int(n) for n in desktop.drive("screen").split())
        _, _, _, left, top, width, height = self.window("TAboutBox")
        self.assertEqual((left, top), ((screen_width - width) // 2, (screen_height - height) // 2))
        self.assertEqual(self.window()[1], "disabled")
        desktop.screenshot("about")
        # Moved, closed with Enter, opened again: where it was moved to.
        desktop.drive("move", "TAboutBox", "40", "30")
        self.assertEqual(poll(lambda: desktop.drive("focus", "TAboutBox")), "1")
        desktop.drive("key", "TAboutBox", "return")
        self.assertTrue(poll(lambda: self.window("TAboutBox")[0] == "hidden"))
        self.assertTrue(poll(lambda: self.window()[1] == "enabled"))
        desktop.drive("click", str(ABOUT))
        self.assertTrue(poll(lambda: self.window("TAboutBox")[0] == "visible"))
        self.assertEqual(self.window("TAboutBox")[3:5], [40, 30])
        desktop.drive("ok")
        self.assertTrue(poll(lambda: self.window("TAboutBox")[0] == "hidden"))
        self.assertTrue(poll(lambda: self.window()[1] == "enabled"))

    def test_keyboard_goes_round_in_tab_order_in_a_fixed_frame(self):
        self.start()
        self.assertEqual(desktop.drive("frame", "TForm1"), "fixed nominimise nomaximise")
        self.assertEqual(poll(lambda: desktop.drive("focus", "TForm1", check=False)),
                         str(CHECK_BOX))
        seen = []
        for _ in range(6):
            before = desktop.drive("focus", "TForm1")
            desktop.drive("key", "TForm1", "tab")
            poll(lambda: desktop.drive("focus", "TForm1") != before)
            seen.append(int(desktop.drive("focus", "TForm1")))
        self.assertEqual(seen, [ABOUT, UP, DOWN, DATE, VERSE, CHECK_BOX])
        # Space on the focused arrow steps the date.
        for _ in range(3):
            desktop.drive("key", "TForm1", "tab")
        self.assertEqual(poll(lambda: desktop.drive("focus", "TForm1") == str(DOWN)), True)
        before = desktop.drive("text", str(DATE))
        desktop.drive("key", "TForm1", "space")
        self.assertTrue(poll(lambda: desktop.drive("text", str(DATE)) != before))

    def test_the_unlabelled_controls_have_names_for_a_screen_reader(self):
        # A screen reader reads a button's or a check box's text; the window draws none of it.
        self.start()
        names = {control: desktop.drive("text", str(control))
                 for control in (CHECK_BOX, ABOUT, UP, DOWN)}
        self.assertEqual(names, {CHECK_BOX: "Keep on top", ABOUT: "About Pelarin",
                                 UP: "Previous day", DOWN: "Next day"})
        desktop.screenshot("names")

    def test_a_failed_write_shows_one_message_box(self):
        # A folder where the file should be: the system cannot write it.
        self.settings.mkdir(parents=True)
        self.start()
        desktop.drive("close")
        message = poll(lambda: desktop.drive("message", check=False), timeout=10)
        windows_path = desktop.drive("appdata") + "\\pelarin.ini"
        self.assertEqual(message, f"Unable to write to {windows_path}.")
        self.assertEqual(self.program.wait(10), 0)
        self.assertTrue(self.settings.is_dir())


if __name__ == "__main__":
    sys.exit(unittest.main())
