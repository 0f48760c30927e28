# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The desktops people run: a dark preference told by the desktop portal, and Wayland
compositors (weston, mutter) that keep the windows' places to themselves."""

import os
import re
import signal
import subprocess
import tempfile
import unittest

from desktop import (ProgramTestCase, accessible_app, do_action, find_control, find_window,
                     run, wait_for)

# The XDG desktop portal's settings, as far as the programs ask: a dark preference.
DARK_PORTAL = """
from gi.repository import Gio, GLib
XML = '''<node><interface name="org.freedesktop.portal.Settings">
<method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
<arg type="v" direction="out"/></method></interface></node>'''
def call(connection, sender, path, interface, method, parameters, invocation):
    if tuple(parameters.unpack()) == ("org.freedesktop.appearance", "color-scheme"):
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("u", 1),)))
    else:
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such key")
def bus_acquired(connection, name):
    connection.register_object("/org/freedesktop/portal/desktop",
                               Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], call, None, None)
def acquired(connection, name):
    print("serving", flush=True)
Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, bus_acquired, acquired, None)
GLib.MainLoop().run()
"""


def count_of(png, colour):
    """How many pixels of a picture are exactly `colour` ("#rrggbb")."""
    return int(float(run("convert", png, "-fill", "black", "+opaque", colour, "-fill", "white",
                         "-opaque", colour, "-format", "%[fx:mean*w*h]", "info:")))


def pixel(png, x, y):
    """The colour at (x, y) of a picture, as (red, green, blue)."""
    text = run("convert", png, "-format", f"%[pixel:p{{{x},{y}}}]", "info:")
    values = [int(float(v)) for v in re.findall(r"[\d.]+", text)]
    return tuple(values[:3]) if len(values) >= 3 else (values[0],) * 3


class DarkPreference(ProgramTestCase):

    def setUp(self):
        super().setUp()
        portal = subprocess.Popen(["/usr/bin/python3", "-c", DARK_PORTAL],
                                  stdout=subprocess.PIPE, text=True)
        self.processes.append(portal)
        self.assertEqual(portal.stdout.readline(), "serving\n")

    # Black arrows and a black cross on dark grey buttons: the portal's preference was ignored,
    # and the glyphs were drawn black whatever the palette.
    def test_the_glyphs_take_the_text_colour_of_the_dark_palette(self):
        process = self.start("pelarin", fake_time="2026-10-03 08:00:00")
        window = wait_for("the Pelarin window", lambda: find_window("Pelarin"))
        shot = os.path.join(self.home.name, "window.png")

        def dark_face_light_arrow():
            run("import", "-window", hex(window), shot)
            # DownButton1 (client 69, 5, 18 x 17): its face, and the middle of its arrow.
            return pixel(shot, 72, 8) == (0x35, 0x35, 0x35) and pixel(shot, 77, 13) == (
                0xf0, 0xf0, 0xf0)
        wait_for("the dark palette with light arrows", dark_face_light_arrow)
        self.screenshot("dark-main-window")
        # The emblem's cross, right of the flame, drawn in the text colour too.
        self.assertEqual(pixel(shot, 22, 20), (0xf0, 0xf0, 0xf0))

        # The reader follows the preference too, and its words of Christ turn a lighter red.
        self.addCleanup(self.stop_readers)
        do_action(accessible_app("pelarin"), "push button", "Matthew 5-6")
        reader = wait_for("the reader", lambda: find_window("Matthew 5-6 (KJV)"), timeout=30)
        page = os.path.join(self.home.name, "reader.png")

        def light_red_words():
            run("import", "-window", hex(reader), page)
            return count_of(page, "#ff7b7b") > 50
        wait_for("the words of Christ in a light red", light_red_words, timeout=20)
        self.assertEqual(count_of(page, "#b00000"), 0)
        self.screenshot("dark-reader")
        self.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0)


def start_compositor(test, command):
    """Starts the Wayland compositor `command` (its socket given as {socket}) in a runtime
    folder of its own, and points the test's programs at it."""
    runtime = tempfile.mkdtemp(dir=os.environ["XDG_RUNTIME_DIR"])
    os.chmod(runtime, 0o700)
    compositor = subprocess.Popen([part.format(socket="pelarin-test") for part in command],
                                  env={**test.env, "XDG_RUNTIME_DIR": runtime},
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    test.processes.append(compositor)
    wait_for("the compositor's socket",
             lambda: os.path.exists(os.path.join(runtime, "pelarin-test")), timeout=20)
    test.env["XDG_RUNTIME_DIR"] = runtime
    test.env["WAYLAND_DISPLAY"] = "pelarin-test"
    # The sanitizer runtime's own allocations show as theirs only with full stacks.
    test.env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
    test.env["LSAN_OPTIONS"] += ":print_suppressions=0"


class Wayland(ProgramTestCase):
    """Pelarin on weston's headless backend: no place of a window is known there."""

    def setUp(self):
        super().setUp()
        start_compositor(self, ["weston", "--backend=headless-backend.so", "--socket={socket}",
                                "--idle-time=0"])

    def refusing_display(self):
        """An X server that wants an authority that the program is not given."""
        cookie = os.path.join(self.home.name, "xauthority")
        run("xauth", "-f", cookie, "add", ":0", ".", "0123456789abcdef0123456789abcdef")
        pipe_read, pipe_write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(pipe_write), "-auth", cookie,
                                 "-nolisten", "tcp"], pass_fds=(pipe_write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(pipe_write)
        self.processes.append(xvfb)
        with os.fdopen(pipe_read) as f:
            return ":" + f.readline().strip()

    # On exit Pelarin wrote what Qt reported there, Left=-3 Top=-30 (the origin less Qt's own
    # title bar), and the next X11 start opened with its title bar off the screen. With DISPLAY
    # refusing us, libxcb printed the server's "Authorization required ..." line meanwhile.
    def test_left_and_top_stay_as_the_file_has_them(self):
        settings = os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin.ini")
        rows = (
            ("-platform wayland", ["-platform", "wayland"], {}),
            ("X11 refuses us", [], {"DISPLAY": self.refusing_display(), "XAUTHORITY": "/nowhere"}),
        )
        for case, arguments, env in rows:
            with self.subTest(case):
                os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
                with open(settings, "w") as f:
                    f.write("[Pelarin]\nLeft=300\nTop=200\nOnTop=0\n")
                process = subprocess.Popen(
                    [os.path.join(self.binary_dir, "pelarin"), *arguments],
                    env={**self.env, **env}, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                    text=True)
                self.processes.append(process)
                app = accessible_app("pelarin")
                box = find_control(app, "check box", "Keep on top")
                self.assertEqual(box.description,
                                 "This desktop does not let programs stay on top of other "
                                 "windows.")
                # Ticked by the user, kept as ticked although this desktop cannot honour it.
                box.queryAction().doAction(0)
                wait_for("the box ticked",
                         lambda: box.getState().contains(__import__("pyatspi").STATE_CHECKED))
                process.send_signal(signal.SIGTERM)
                out, err = process.communicate(timeout=20)
                self.assertEqual((process.returncode, err, out), (0, "", ""))
                with open(settings) as f:
                    self.assertEqual(f.read(), "[Pelarin]\nLeft=300\nTop=200\nOnTop=1\n")


class ReaderOnWayland(ProgramTestCase):
    """The reader as a client of mutter's Wayland compositor, nested in the test's X display,
    closed by the user with mutter's key for it."""

    def setUp(self):
        super().setUp()
        self.addCleanup(self.stop_readers)
        # A close key that openbox, outside, leaves to mutter.
        keyfile = os.path.join(self.env["XDG_CONFIG_HOME"], "glib-2.0", "settings", "keyfile")
        os.makedirs(os.path.dirname(keyfile))
        with open(keyfile, "w") as f:
            f.write("[org/gnome/desktop/wm/keybindings]\nclose=['<Control><Alt>w']\n")
        self.env["GSETTINGS_BACKEND"] = "keyfile"
        start_compositor(self, ["mutter", "--nested", "--wayland", "--no-x11", "--sm-disable",
                                "--wayland-display={socket}"])
        self.nested = wait_for("mutter's window", lambda: find_window("mutter"), timeout=20)

    # Closed there, the reader wrote the place that Qt reports on Wayland, Left=-3 Top=-30
    # (the screen's corner less the frame), and the next X11 run opened it in the corner.
    def test_the_reader_keeps_left_and_top_as_the_file_has_them(self):
        settings = os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin-reader.ini")
        with open(settings, "w") as f:
            f.write("[Reader]\nLeft=300\nTop=200\nWidth=500\nHeight=400\n")
        self.start("pelarin", "-platform", "wayland", fake_time="2026-10-03 08:00:00")
        do_action(accessible_app("pelarin"), "push button", "Matthew 5-6")
        import pyatspi
        app = accessible_app("qvwin", timeout=30)

        def the_window():
            return next((node for node in app if node is not None
                         and node.name == "Matthew 5-6 (KJV)"), None)
        reader = wait_for("the reader's window", the_window)
        # Mutter's key goes to the window with the keyboard focus.
        wait_for("the reader in front",
                 lambda: reader.getState().contains(pyatspi.STATE_ACTIVE), timeout=20)
        run("wmctrl", "-i", "-a", hex(self.nested))
        run("xdotool", "key", "ctrl+alt+w")
        wait_for("the reader gone", lambda: not self.readers(), timeout=20)
        with open(settings) as f:
            self.assertEqual(f.read(), "[Reader]\nLeft=300\nTop=200\nWidth=500\nHeight=400\n")

    def at_rest(self):
        """Waits until mutter's output stops changing: it zooms a window in as it opens."""
        last = [None]

        def unchanged():
            now = run("import", "-window", str(self.nested), "-format", "%#", "info:")
            still, last[0] = now == last[0], now
            return still
        wait_for("mutter's output at rest", unchanged, interval=0.1)

    # A press brought a running reader nowhere: the compositor grants the focus only for a
    # token that names the press, and Pelarin asked for none.
    def test_a_running_reader_comes_forward_for_a_press(self):
        import pyatspi
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        # Small enough that mutter opens it clear of Pelarin's title bar and verse button.
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "pelarin-reader.ini"), "w") as f:
            f.write("[Reader]\nWidth=400\nHeight=300\n")
        self.start("pelarin", "-platform", "wayland", fake_time="2026-10-03 08:00:00")
        pelarin = next(node for node in accessible_app("pelarin") if node is not None)
        wait_for("Pelarin in front", lambda: pelarin.getState().contains(pyatspi.STATE_ACTIVE),
                 timeout=20)

        # Where mutter puts the first window of its output: the title bar and the verse button,
        # in the nested window.
        def click(x, y):
            run("xdotool", "mousemove", "--window", str(self.nested), str(x), str(y), "click", "1")
        self.at_rest()
        click(212, 69)
        app = accessible_app("qvwin", timeout=30)
        reader = wait_for("the reader's window", lambda: next(
            (node for node in app if node is not None and node.name == "Matthew 5-6 (KJV)"), None))
        wait_for("the started reader in front",
                 lambda: reader.getState().contains(pyatspi.STATE_ACTIVE), timeout=20)
        [started] = self.readers()
        with open(f"/proc/{started}/environ", "rb") as f:
            tokens = [e for e in f.read().split(b"\0") if e.startswith(b"XDG_ACTIVATION_TOKEN=")]
        self.assertEqual(len(tokens), 1)

        # The user turns back to Pelarin and presses again: the reader runs.
        self.at_rest()
        click(148, 15)
        wait_for("Pelarin in front again", lambda: pelarin.getState().contains(
            pyatspi.STATE_ACTIVE) and not reader.getState().contains(pyatspi.STATE_ACTIVE))
        click(212, 69)
        wait_for("the running reader in front", lambda: reader.getState().contains(
            pyatspi.STATE_ACTIVE) and not pelarin.getState().contains(pyatspi.STATE_ACTIVE))
        self.assertEqual(self.readers(), [started])


if __name__ == "__main__":
    unittest.main()
