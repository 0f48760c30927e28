# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""What a person or a screen reader sees of a running program: windows, their frames and
stacking through the window manager's properties, and the accessible tree through AT-SPI."""

import os
import re
import signal
import subprocess
import tempfile
import time
import unittest


# What the libraries under us leak at exit, not ours to fix.
LEAK_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                                 "lsan.supp")


SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error: ")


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


def processes_where(matches, entry):
    """The pids of the processes for which `matches(pid)` holds and whose environment holds
    `entry` (b"NAME=value"); `matches` may raise OSError for a process that has gone."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if not matches(pid):
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if entry in f.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            continue
    return found


def processes_with(names, entry):
    """The pids of the processes called one of `names` whose environment holds `entry`
    (b"NAME=value"): the programs that a test's own programs started, or those on its display."""
    def called(pid):
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip() in names
    return processes_where(called, entry)


def bus_owner_pid(name):
    """The process id of the session-bus connection that owns `name` (a well-known or a
    unique name), or None when it has no owner."""
    out = run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
              "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
              f"string:{name}", check=False)
    found = re.search(r"uint32 (\d+)", out)
    return int(found.group(1)) if found else None


def client_windows():
    """The windows that the window manager manages, in the order they were mapped. Only these
    are a program's windows: Qt also makes an unmapped client-leader window of the same name."""
    out = run("xprop", "-root", "_NET_CLIENT_LIST", check=False)
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]


def window_title(window):
    out = run("xprop", "-id", str(window), "-notype", "_NET_WM_NAME", "WM_NAME", check=False)
    m = re.search(r'= "(.*)"', out)
    return m.group(1) if m else None


def find_windows(title):
    """The managed windows titled exactly `title`, minimised ones included."""
    return [w for w in client_windows() if window_title(w) == title]


def find_window(title):
    """The first managed window titled exactly `title`, or None."""
    found = find_windows(title)
    return found[0] if found else None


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


def reader_window(state):
    """The Bible reader's managed window, if it is in that WM_STATE ("Normal", "Iconic")."""
    for window in client_windows():
        if '"qvwin"' in xprop(window, "WM_CLASS") and state in xprop(window, "WM_STATE"):
            return window
    return None


def passage_document(app):
    """The Bible reader's passage document in the accessible application `app`, or None."""
    import pyatspi
    return pyatspi.findDescendant(app, lambda node: node is not None and node.name == "Passage"
                                  and node.getRole() == pyatspi.ROLE_DOCUMENT_FRAME)


def passage_text():
    """The Bible reader's text as a screen reader reads it ("" while there is none)."""
    passage = passage_document(accessible_app("qvwin"))
    if passage is None:
        return ""
    text = passage.queryText()
    return text.getText(0, text.characterCount)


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
        # The Bible reader records its starts and executes only when asked to.
        self.env["PELARIN_QVWIN_RECORD"] = "1"
        # Leaks count: a sanitized program that leaks ends with an error. libfaketime comes
        # before the sanitizer's runtime in the preload order, hence no link order check.
        self.env["ASAN_OPTIONS"] = "verify_asan_link_order=0"
        self.env["LSAN_OPTIONS"] = f"suppressions={LEAK_SUPPRESSIONS}"
        # The dates the tests expect are in the default short date format (m/d/yy).
        self.env["LC_ALL"] = "C.UTF-8"
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.assert_no_sanitizer_reports()

    def assert_no_sanitizer_reports(self):
        """Fails on what a sanitizer reported in any program's output, also of the programs
        that ours started and that no test waits for."""
        for name in sorted(os.listdir(self.home.name)):
            if not name.endswith(".log"):
                continue
            with open(os.path.join(self.home.name, name), errors="replace") as f:
                text = f.read()
            found = SANITIZER_REPORT.search(text)
            if found:
                self.fail(f"{name}: {text[found.start():found.start() + 2000]}")

    def start(self, program, *args, fake_time=None, env=None):
        command = [os.path.join(self.binary_dir, program), *args]
        env = dict(env or {})
        if fake_time:
            # libfaketime preloaded into the program itself: the faketime wrapper would stay
            # as the parent and wait for every program that ours starts.
            env["LD_PRELOAD"] = faketime_library()
            env["FAKETIME"] = f"@{fake_time}"
            # File times stay real: faked ones make fontconfig rewrite its caches, and the
            # next program then rescans every font folder.
            env["NO_FAKE_STAT"] = "1"
        # Output goes to a file in the test's home (also for a program named by its whole path):
        # a pipe that nobody reads would stall the program once full.
        log = open(os.path.join(self.home.name, f"{os.path.basename(program)}.log"), "a")
        self.addCleanup(log.close)
        process = subprocess.Popen(command, env={**self.env, **env},
                                   stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def close_window(self, window):
        run("wmctrl", "-i", "-c", hex(window))

    def readers(self):
        """The Bible readers that this test's programs started (they share its home)."""
        program = os.path.realpath(
            os.path.join(os.environ["PELARIN_DRIVES"], "c", "qvwin", "qvwin")).encode()

        def started_as_it(pid):
            # Named by the path it was started as: it may go on as another program file.
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                return os.path.realpath(f.read().split(b"\0")[0]) == program
        return processes_where(started_as_it, ("HOME=" + self.home.name).encode())

    def stop_readers(self):
        # All of them: a later start still on its way could otherwise take the service over.
        for pid in self.readers():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        wait_for("the readers gone", lambda: not self.readers() and not self.serving())

    def serving(self):
        out = run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                  "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                  "string:org.pelarin.Dde.QVWIN", check=False)
        return "boolean true" in out

    def screenshot(self, name):
        """Saves the screen for a person to look at, when PELARIN_SCREENSHOTS names a folder."""
        folder = os.environ.get("PELARIN_SCREENSHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            run("import", "-window", "root", os.path.join(folder, f"{name}.png"))
