# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""What a person or a screen reader sees of a running program: windows, their frames and
stacking through the window manager's properties, and the accessible tree through AT-SPI."""

import os
import re
import subprocess
import tempfile
import time
import unittest


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout


def wait_for(what, condition, timeout=10.0, interval=0.05):
    """Polls `condition` until it returns something true, or fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def find_window(title):
    out = run("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$", check=False)
    ids = out.split()
    return int(ids[0]) if ids else None


def xprop(window, name):
    return run("xprop", "-id", str(window), name, check=False)


def frame_extents(window):
    """(left, right, top, bottom) of the frame that the window manager put around it."""
    m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", xprop(window, "_NET_FRAME_EXTENTS"))
    return tuple(int(v) for v in m.groups()) if m else None


def client_geometry(window):
    """(x, y, width, height) of the window's client area on the screen."""
    out = run("xwininfo", "-id", str(window))
    get = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", out).group(1))
    return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"),
            get("Height"))


def outer_position(window):
    left, _, top, _ = frame_extents(window)
    x, y, _, _ = client_geometry(window)
    return (x - left, y - top)


def motif_hints(window):
    """(flags, functions, decorations) of the frame that the window asks for, or None."""
    m = re.search(r"= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)", xprop(window, "_MOTIF_WM_HINTS"))
    return tuple(int(v, 16) for v in m.groups()) if m else None


def transient_for(window):
    m = re.search(r"window id # (0x[0-9a-f]+)", xprop(window, "WM_TRANSIENT_FOR"))
    return int(m.group(1), 16) if m else None


def net_wm_state(window):
    return xprop(window, "_NET_WM_STATE")


def stacking_order():
    """Client windows from bottom to top."""
    out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]


def accessible_app(name, timeout=10.0):
    import pyatspi

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == name.lower():
                return app
        return None

    return wait_for(f"accessible application {name}", look, timeout)


def accessible_controls(app):
    """(role name, accessible name) of every control under `app`, in tree order."""
    found = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            found.append((child.getRoleName(), child.name))
            walk(child)

    walk(app)
    return found


def find_control(app, role, name):
    """The accessible control under `app` with that role and name."""
    def find(node):
        for child in node:
            if child is None:
                continue
            if child.getRoleName() == role and child.name == name:
                return child
            hit = find(child)
            if hit is not None:
                return hit
        return None

    control = find(app)
    if control is None:
        raise AssertionError(f"no {role} named {name!r}")
    return control


def is_checked(control):
    import pyatspi
    return control.getState().contains(pyatspi.STATE_CHECKED)


def do_action(app, role, name):
    """Presses the control through its accessible action, as a screen reader user would."""
    control = find_control(app, role, name)
    action = control.queryAction()
    action.doAction(0)
    return control


def faketime_library():
    import glob
    found = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
    if not found:
        raise unittest.SkipTest("libfaketime is not installed")
    return found[0]


class ProgramTestCase(unittest.TestCase):
    """Starts programs with a home of their own, and ends what is left at the end."""

    binary_dir = os.environ.get("PELARIN_BINARY_DIR", "")

    def setUp(self):
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)
        self.env = dict(os.environ)
        self.env["HOME"] = self.home.name
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.home.name, ".config")
        self.env["XDG_STATE_HOME"] = os.path.join(self.home.name, ".local", "state")
        self.env["ASAN_OPTIONS"] = "detect_leaks=0:verify_asan_link_order=0"
        # The dates the tests expect are in the default short date format (m/d/yy).
        self.env["LC_ALL"] = "C.UTF-8"
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()

    def start(self, program, *args, fake_time=None, env=None):
        command = [os.path.join(self.binary_dir, program), *args]
        env = dict(env or {})
        if fake_time:
            # libfaketime preloaded into the program itself: the faketime wrapper would stay
            # as the parent and wait for every program that ours starts.
            env["LD_PRELOAD"] = faketime_library()
            env["FAKETIME"] = f"@{fake_time}"
        # Output goes to a file: a pipe that nobody reads would stall the program once full.
        log = open(os.path.join(self.home.name, f"{program}.log"), "a")
        self.addCleanup(log.close)
        process = subprocess.Popen(command, env={**self.env, **env},
                                   stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def close_window(self, window):
        run("wmctrl", "-i", "-c", hex(window))

    def screenshot(self, name):
        """Saves the screen for a person to look at, when PELARIN_SCREENSHOTS names a folder."""
        folder = os.environ.get("PELARIN_SCREENSHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            run("import", "-window", "root", os.path.join(folder, f"{name}.png"))
