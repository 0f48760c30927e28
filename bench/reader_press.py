# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""Press to text on screen in the Bible reader, warm (the reader runs) and cold (the press has to
start it), and the cost of a second start. Run on a desktop of its own, with a release build:

    tests/e2e/desktop-session.sh /usr/bin/python3 bench/reader_press.py build/release [RUNS]

A press here does what Pelarin's press does on the bus: start qvwin unless the reader serves,
wait for its name, then Connect and Execute [GoTo("...")]. The text counts as on screen when
the window carries the reading's title (the reader sets it once the text is in its view) and
holds a drawn frame, as xwindows.first_frame sees it. Prints medians; asserts nothing."""

import os
import statistics
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

import xwindows

BUS_NAME = "org.pelarin.Dde.QVWIN"
READINGS = ["Genesis 1-4", "Psalms 119", "Matthew 5-6", "2 John, 3 John, Jude", "Isaiah 53-56"]


def has_owner(bus):
    return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", GLib.Variant("(s)", (BUS_NAME,)), None, 0, -1,
                         None).unpack()[0]


def owner_pid(bus):
    return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetConnectionUnixProcessID", GLib.Variant("(s)", (BUS_NAME,)), None, 0,
                         -1, None).unpack()[0]


def send(bus, reading):
    _, path = bus.call_sync(BUS_NAME, "/org/pelarin/Dde", "org.pelarin.Dde.Server", "Connect",
                            GLib.Variant("(s)", ("VERSES",)), None, 0, -1, None).unpack()
    data = b'[GoTo("' + reading.encode() + b'")]\0'
    bus.call_sync(BUS_NAME, path, "org.pelarin.Dde.Conversation", "Execute",
                  GLib.Variant("(ayu)", (data, 1)), None, 0, -1, None)
    bus.call_sync(BUS_NAME, path, "org.pelarin.Dde.Conversation", "Terminate", None, None, 0, -1,
                  None)


def wait(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            sys.exit("timed out")
        time.sleep(0.0005)


def press(bus, display, qvwin, env, reading):
    """Milliseconds from the press to the reading's text on screen."""
    start = time.time_ns()
    started = None
    if not has_owner(bus):
        started = subprocess.Popen([qvwin], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        wait(lambda: has_owner(bus))
    send(bus, reading)
    # The reader sets the title with the text, while it answers the execute: it is there to
    # see once the call has returned.
    seen = xwindows.first_frame(display, f"{reading} (KJV)")
    if not seen:
        sys.exit(f"{reading}: no text on screen")
    return (seen[2] - start) / 1e6, started


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    qvwin = os.path.join(build, "libexec", "pelarin", "drives", "c", "qvwin", "qvwin")
    home = tempfile.TemporaryDirectory()
    # As on a user's desktop: no records, and no accessibility unless a screen reader asks.
    env = {k: v for k, v in os.environ.items()
           if k not in ("PELARIN_QVWIN_RECORD", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
    env.update(HOME=home.name, XDG_CONFIG_HOME=os.path.join(home.name, ".config"),
               XDG_STATE_HOME=os.path.join(home.name, ".local", "state"))
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    display = xwindows.open_display()

    cold, warm = [], {reading: [] for reading in READINGS[1:]}
    for run in range(runs):
        took, reader = press(bus, display, qvwin, env, READINGS[0])
        cold.append(took)
        for reading in READINGS[1:]:
            took, _ = press(bus, display, qvwin, env, reading)
            warm[reading].append(took)
        os.kill(owner_pid(bus), 15)
        reader.wait()
        wait(lambda: not has_owner(bus))
        print(f"run {run + 1}/{runs}: cold {cold[-1]:.1f} ms", file=sys.stderr)

    # A second start while the reader serves: it looks at the bus and leaves.
    reader = subprocess.Popen([qvwin], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait(lambda: has_owner(bus))
    seconds, baseline = [], []
    for _ in range(200):
        begin = time.perf_counter()
        subprocess.run([qvwin], env=env, check=True)
        seconds.append((time.perf_counter() - begin) * 1000)
        begin = time.perf_counter()
        subprocess.run(["/bin/true"], env=env, check=True)
        baseline.append((time.perf_counter() - begin) * 1000)
    reader.terminate()
    reader.wait()

    print(f"press to text on screen, medians of {runs} presses each")
    print(f"  cold (the press starts the reader), {READINGS[0]}: {statistics.median(cold):7.1f} ms")
    every = [took for times in warm.values() for took in times]
    print(f"  warm (the reader runs), all readings: {statistics.median(every):7.1f} ms")
    for reading, times in warm.items():
        print(f"    {reading:24} {statistics.median(times):7.1f} ms")
    print(f"second start while the reader serves, median of {len(seconds)}:"
          f" {statistics.median(seconds):.2f} ms (/bin/true started the same way:"
          f" {statistics.median(baseline):.2f} ms)")


main()
