# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The Bible reader, and the bridges to Xiphos and BibleTime, started with no session bus: one
window that says so, and nothing left behind."""

import os
import signal
import subprocess
import time
import unittest

from desktop import ProgramTestCase, reader_window, run, wait_for


class ReaderWithoutBus(ProgramTestCase):

    def setUp(self):
        super().setUp()
        runtime = os.path.join(self.home.name, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime

    def start_reader(self, folder, address, env=None):
        env = dict(env or self.env)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        if address is not None:
            env["DBUS_SESSION_BUS_ADDRESS"] = address
        log = open(os.path.join(self.home.name, "reader.log"), "a")
        self.addCleanup(log.close)
        program = os.path.join(os.environ["PELARIN_DRIVES"], "c", folder, "qvwin")
        process = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def windows(self):
        return [w for w in run("xdotool", "search", "--classname", "qvwin", check=False).split()
                if "Normal" in run("xprop", "-id", w, "WM_STATE", check=False)]

    def bus_daemons_of_ours(self):
        """Bus daemons (and their launchers) started with this test's home: an auto-launched
        bus would be one of them, since it inherits the environment of what started it."""
        mark = f"HOME={self.home.name}".encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/comm") as f:
                    name = f.read().strip()
                if name not in ("dbus-daemon", "dbus-launch"):
                    continue
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if mark in f.read().split(b"\0"):
                        found.append((pid, name))
            except OSError:
                pass
        return found

    def test_a_later_start_finds_the_one_window_and_leaves(self):
        cases = {"unset": None, "pointing nowhere": f"unix:path={self.home.name}/no-bus"}
        # The bridges show the same reader, which says what the readings cannot reach (no
        # screen reader can tell without a bus; the screenshots show it).
        for folder in ("qvwin", "xiphos", "bibletime"):
            for case, address in cases.items():
                with self.subTest(folder=folder, address=case):
                    self.one_window_for_every_start(folder, case, address)

    def hung_bus(self):
        """The address of a session bus whose daemon takes connections and never answers: one
        that is stopped."""
        address = f"unix:path={self.home.name}/hung-bus"
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address",
                                   f"--address={address}"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(daemon.wait)
        self.addCleanup(daemon.kill)
        daemon.stdout.readline()
        daemon.send_signal(signal.SIGSTOP)
        return address

    def test_a_bus_that_does_not_answer_is_as_none(self):
        address = self.hung_bus()
        # The first stage's patience (5 s), the program's own (3 s), and the start itself.
        for folder in ("qvwin", "xiphos", "bibletime"):
            with self.subTest(folder=folder):
                begin = time.monotonic()
                self.one_window_for_every_start(folder, "hung", address, window_within=20)
                self.assertLess(time.monotonic() - begin, 60)

    def test_without_a_usable_lock_folder_one_window_still(self):
        # A runtime folder that cannot hold a file (as root, a read-only folder would), and
        # none of the folders' variables at all.
        cases = {"runtime folder unusable": {"XDG_RUNTIME_DIR": "/proc"},
                 "no folders": {"XDG_RUNTIME_DIR": None, "XDG_STATE_HOME": None, "HOME": None}}
        for folder in ("qvwin", "xiphos"):
            for case, variables in cases.items():
                with self.subTest(folder=folder, case=case):
                    env = dict(self.env)
                    # The shared place's folder of ours, made in this test's home.
                    env["TMPDIR"] = os.path.join(self.home.name, "tmp")
                    os.makedirs(env["TMPDIR"], exist_ok=True)
                    for name, value in variables.items():
                        env.pop(name, None)
                        if value is not None:
                            env[name] = value
                    self.one_window_for_every_start(folder, case, None, env=env)

    def one_window_for_every_start(self, folder, case, address, env=None, window_within=10):
        first = self.start_reader(folder, address, env)
        wait_for("the reader's window", lambda: reader_window("Normal"), timeout=window_within)
        for _ in range(3):
            self.assertEqual(self.start_reader(folder, address, env).wait(timeout=10), 0)
        self.assertEqual(len(self.windows()), 1)
        self.assertIsNone(first.poll())
        self.screenshot(f"{folder}-without-bus-{case.replace(' ', '-')}")
        self.close_window(int(self.windows()[0]))
        self.assertEqual(first.wait(timeout=10), 0)
        wait_for("the window gone", lambda: not self.windows())
        left = self.bus_daemons_of_ours()
        for pid, _ in left:
            os.kill(int(pid), signal.SIGTERM)
        self.assertEqual(left, [])


if __name__ == "__main__":
    unittest.main()
