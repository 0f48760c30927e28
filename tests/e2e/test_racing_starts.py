# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""Presses that race: several first stages at once, with no reader running, on a private session
bus. One of them becomes the reader; the others leave without a window ever being mapped, not
even for a moment."""

import os
import re
import subprocess
import unittest

from desktop import ProgramTestCase, client_windows, reader_window, run, wait_for

ROUNDS = 5
STARTS = 4


class RacingStarts(ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.first_stage = os.path.join(os.environ["PELARIN_DRIVES"], "c", "qvwin", "qvwin")
        self.log = open(os.path.join(self.home.name, "reader.log"), "a")
        self.addCleanup(self.log.close)

    def serving(self):
        out = run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                  "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                  "string:org.pelarin.Dde.QVWIN", check=False)
        return "boolean true" in out

    def watch_client_list(self, path):
        """Every change of the window manager's list of windows, one line each, in `path`."""
        out = open(path, "w")
        self.addCleanup(out.close)
        spy = subprocess.Popen(["stdbuf", "-oL", "xprop", "-root", "-spy", "_NET_CLIENT_LIST"],
                               stdout=out, stderr=subprocess.DEVNULL)
        self.processes.append(spy)
        return spy

    @staticmethod
    def windows_seen(path):
        with open(path) as f:
            return [{int(w, 16) for w in re.findall(r"0x[0-9a-f]+", line)} for line in f]

    def test_one_window_however_the_starts_race(self):
        for round in range(ROUNDS):
            self.race(round)

    def race(self, round):
        self.assertFalse(self.serving())
        before = set(client_windows())
        seen = os.path.join(self.home.name, f"client-list-{round}.txt")
        spy = self.watch_client_list(seen)
        wait_for("the window list watched", lambda: self.windows_seen(seen))

        starts = [subprocess.Popen([self.first_stage], env=self.env, stdout=self.log,
                                   stderr=subprocess.STDOUT) for _ in range(STARTS)]
        self.processes.extend(starts)
        wait_for("the losers gone",
                 lambda: sum(p.poll() is not None for p in starts) == STARTS - 1, timeout=30)
        self.assertEqual([p.returncode for p in starts if p.returncode is not None],
                         [0] * (STARTS - 1))
        window = wait_for("the reader's window", lambda: reader_window("Normal"), timeout=30)
        # The losers are gone, so what they mapped is in the list by the time ours is.
        wait_for("the window list caught up", lambda: any(window in line
                                                          for line in self.windows_seen(seen)))
        spy.terminate()
        spy.wait()
        mapped = set().union(*self.windows_seen(seen)) - before
        self.assertEqual(mapped, {window}, f"round {round}")

        [reader] = [p for p in starts if p.returncode is None]
        self.close_window(window)
        self.assertEqual(reader.wait(timeout=10), 0)
        wait_for("the service free", lambda: not self.serving())


if __name__ == "__main__":
    unittest.main()
