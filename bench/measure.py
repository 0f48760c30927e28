# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The benchmarks in one run, side by side; see run.sh. Asserts nothing: prints figures.

Start-up: pelarin and the bare window take turns, so drift in the machine's load touches both
alike. For each start: exec -> window mapped, exec -> first drawing in it, and the peak resident
memory (VmHWM) once the program has gone idle. Then, once each, the wakeups of an idle program
over a few seconds (context switches of all its threads).

Press: pelarin is started once with its window kept on top, and its verse button is clicked
through the X server, with the Bible reader running (warm) and stopped (cold). From
the click: the reader's start recorded (the Bible program started and reached its main), the
reader's service owned on the bus (cold only: the server is ready), and the macro recorded by
the running reader (the press has arrived).

Soak (when asked for): one pelarin, many presses one after the other with the reader running;
every hundred presses its resident memory, open files, threads and unreaped children, and its
idle wakeups at the end."""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

import xwindows

IDLE_SECONDS = 3.0
READER_SERVICE = "org.pelarin.Dde.QVWIN"
# The verse button's middle in pelarin's client area, from its stored layout: Panel5 at
# (45, 27), the button at (1, 1) in it, 152 x 20.
VERSE_BUTTON = (45 + 1 + 76, 27 + 1 + 10)


def private_home():
    """A home of its own: the program starts from its defaults and writes nothing into ours."""
    home = tempfile.mkdtemp(prefix="pelarin-bench-")
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_STATE_HOME=os.path.join(home, ".local", "state"),
               # The reader keeps its records only when asked to.
               PELARIN_QVWIN_RECORD="1")
    return home, env


def proc_status(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def settle(pid, quiet=0.2, timeout=5.0):
    """Waits until the process has used no CPU for `quiet` seconds (or `timeout` passed)."""
    end = time.monotonic() + timeout
    last = cpu_ticks(pid)
    while time.monotonic() < end:
        time.sleep(quiet)
        now = cpu_ticks(pid)
        if now == last:
            return
        last = now


def context_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        for key in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"):
            total += proc_status(f"{pid}/task/{task}", key) or 0
    return total


def idle_wakeups(pid):
    """Wakeups per second of the idle process, all its threads together."""
    settle(pid)
    before = context_switches(pid)
    time.sleep(IDLE_SECONDS)
    return (context_switches(pid) - before) / IDLE_SECONDS


def close(process, title, home):
    subprocess.run(["wmctrl", "-F", "-c", title], check=False)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    shutil.rmtree(home, ignore_errors=True)


def start(program, env):
    return subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def one_start(display, program, title, wakeups=False):
    """Returns (mapped_ms, painted_ms, peak_rss_kib, wakeups_per_s or None)."""
    home, env = private_home()
    begin = time.time_ns()
    process = start(program, env)
    seen = xwindows.first_frame(display, title)
    if not seen:
        process.kill()
        sys.exit(f"{program}: no painted window")
    _, mapped, painted = seen
    settle(process.pid)
    rss = proc_status(process.pid, "VmHWM")
    rate = idle_wakeups(process.pid) if wakeups else None
    close(process, title, home)
    return (mapped - begin) / 1e6, (painted - begin) / 1e6, rss, rate


class ReaderRecords:
    """The reader's records and its service, as the press benchmark watches them."""

    def __init__(self, home):
        records = os.path.join(home, ".local", "state", "pelarin", "qvwin")
        self.starts = os.path.join(records, "starts.log")
        self.executes = os.path.join(records, "executes.log")
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        # The moment the service gets an owner, as the bus announces it: watching the signal
        # keeps the bus free of the polling a question per look would bring.
        self.owned_at = None
        self.bus.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus",
                                  "NameOwnerChanged", "/org/freedesktop/DBus", READER_SERVICE,
                                  Gio.DBusSignalFlags.NONE, self.owner_changed)

    def owner_changed(self, connection, sender, path, interface, signal_name, parameters):
        if parameters.unpack()[2]:
            self.owned_at = time.monotonic_ns()

    @staticmethod
    def size(path):
        try:
            return os.stat(path).st_size
        except FileNotFoundError:
            return 0

    def bus_call(self, method, name):
        try:
            return self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", method, GLib.Variant("(s)", (name,)),
                                      None, Gio.DBusCallFlags.NONE, 1000, None).unpack()[0]
        except GLib.Error:
            return None

    def running(self):
        return bool(self.bus_call("NameHasOwner", READER_SERVICE))

    def stop(self):
        pid = self.bus_call("GetConnectionUnixProcessID", READER_SERVICE)
        if pid:
            os.kill(pid, signal.SIGTERM)
        if xwindows.wait_for(lambda: not self.running(), 10) is None:
            sys.exit("the reader did not stop")


def press(display, origin, reader, cold):
    """One click on the verse button; returns the moments after it in ms, or None: started,
    ready (cold only) and received."""
    starts, executes = reader.size(reader.starts), reader.size(reader.executes)
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass
    reader.owned_at = None
    xwindows.click(display, origin[0] + VERSE_BUTTON[0], origin[1] + VERSE_BUTTON[1])
    begin = time.monotonic_ns()
    moments = {}
    end = begin + 10 * 10**9
    while "received" not in moments and time.monotonic_ns() < end:
        context.iteration(False)
        now = time.monotonic_ns()
        if "started" not in moments and reader.size(reader.starts) > starts:
            moments["started"] = now
        if reader.size(reader.executes) > executes:
            moments["received"] = now
        time.sleep(0.0001)
    if "received" not in moments:
        return None
    if cold and reader.owned_at is not None:
        moments["ready"] = reader.owned_at
    return {key: (value - begin) / 1e6 for key, value in moments.items()}


def start_to_press(display, program):
    """Starts pelarin in a home of its own, kept on top so that the reader's window never
    covers the button, and waits until it is idle; returns (home, process, the origin of its
    client area)."""
    home, env = private_home()
    os.makedirs(env["XDG_CONFIG_HOME"])
    with open(os.path.join(env["XDG_CONFIG_HOME"], "pelarin.ini"), "w") as f:
        f.write("[Pelarin]\nOnTop=1\n")
    process = start(program, env)
    seen = xwindows.first_frame(display, "Pelarin")
    if not seen:
        process.kill()
        sys.exit("pelarin: no painted window")
    settle(process.pid)
    return home, process, xwindows.client_origin(display, seen[0])


def press_latency(display, program, presses):
    home, process, origin = start_to_press(display, program)
    reader = ReaderRecords(home)
    if reader.running():
        reader.stop()
    results = {"warm": [], "cold": []}
    rss_before = proc_status(process.pid, "VmRSS")
    for _ in range(presses):
        for kind in ("cold", "warm"):
            if kind == "cold" and reader.running():
                reader.stop()
            moments = press(display, origin, reader, kind == "cold")
            if moments is None:
                sys.exit(f"{kind} press: no macro within ten seconds")
            results[kind].append(moments)
            settle(process.pid, quiet=0.1)
    rate = idle_wakeups(process.pid)
    rss_after = proc_status(process.pid, "VmRSS")
    reader.stop()
    close(process, "Pelarin", home)
    return results, rate, rss_after - rss_before


def open_files(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def zombie_children(pid):
    count = 0
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] == "Z" and int(fields[1]) == pid:
            count += 1
    return count


def soak(display, program, presses, every=100):
    """`presses` presses, one after the other, with the reader running; returns rows of
    (presses so far, resident KiB, open files, threads, zombie children) and the wakeups of
    the idle program afterwards."""
    home, process, origin = start_to_press(display, program)
    reader = ReaderRecords(home)
    if reader.running():
        reader.stop()
    # The first press starts the reader; the rows count from the one after it.
    if press(display, origin, reader, True) is None:
        sys.exit("soak: the first press did not arrive")
    settle(process.pid)

    def row(done):
        return (done, proc_status(process.pid, "VmRSS"), open_files(process.pid),
                threads(process.pid), zombie_children(process.pid))

    rows = [row(0)]
    for done in range(1, presses + 1):
        if press(display, origin, reader, False) is None:
            sys.exit(f"soak: press {done} did not arrive")
        if done % every == 0 or done == presses:
            settle(process.pid, quiet=0.1)
            rows.append(row(done))
    rate = idle_wakeups(process.pid)
    reader.stop()
    close(process, "Pelarin", home)
    return rows, rate


def median(values):
    return statistics.median(values) if values else float("nan")


def spread(values):
    return f"{min(values):.1f}-{max(values):.1f}" if values else "-"


def main():
    build, runs, presses = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    soak_presses = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    pelarin = os.path.join(build, "bin", "pelarin")
    bare = os.path.join(build, "bin", "bare_window")
    for program in (pelarin, bare):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build the release preset first")
    display = xwindows.open_display()

    # One start each that is not counted: it fills the font caches and the page cache.
    one_start(display, pelarin, "Pelarin")
    one_start(display, bare, "Bare window")
    starts = {"pelarin": [], "bare": []}
    for run in range(runs):
        starts["pelarin"].append(one_start(display, pelarin, "Pelarin"))
        starts["bare"].append(one_start(display, bare, "Bare window"))
        print(f"start {run + 1}/{runs}: pelarin {starts['pelarin'][-1][:3]} "
              f"bare {starts['bare'][-1][:3]}", file=sys.stderr)
    idle = {"pelarin": one_start(display, pelarin, "Pelarin", wakeups=True)[3],
            "bare": one_start(display, bare, "Bare window", wakeups=True)[3]}
    presses_seen, press_wakeups, rss_growth = press_latency(display, pelarin, presses)

    def column(program, index):
        return median([start[index] for start in starts[program]])

    print(f"\nstart-up, medians of {runs} starts each (ms, KiB)")
    row = "{:<34} {:>10} {:>12} {:>14}"
    print(row.format("", "pelarin", "bare window", "pelarin/bare"))
    for label, index in (("exec -> window mapped", 0), ("exec -> first drawing", 1)):
        p, b = column("pelarin", index), column("bare", index)
        print(row.format(label, f"{p:.1f}", f"{b:.1f}", f"{p / b:.2f}x"))
    p, b = column("pelarin", 2), column("bare", 2)
    print(row.format("peak RSS once idle", f"{p:.0f}", f"{b:.0f}", f"{p - b:+.0f} KiB"))
    print(row.format(f"idle wakeups (/s over {IDLE_SECONDS:.0f} s)", f"{idle['pelarin']:.1f}",
                     f"{idle['bare']:.1f}", ""))

    print(f"\npress of the verse button, {presses} each, from the click (ms: median, range)")
    row = "{:<34} {:>22} {:>22}"
    print(row.format("", "reader running", "reader stopped"))
    for label, key in (("Bible program started", "started"), ("service owned on the bus", "ready"),
                       ("macro received", "received")):
        cells = []
        for kind in ("warm", "cold"):
            values = [m[key] for m in presses_seen[kind] if key in m]
            cells.append(f"{median(values):.1f} ({spread(values)})" if values else "-")
        print(row.format(label, *cells))
    print(f"pelarin after the presses: {press_wakeups:.1f} wakeups/s idle, "
          f"resident memory {rss_growth:+d} KiB")

    if soak_presses:
        rows, rate = soak(display, pelarin, soak_presses)
        print(f"\n{soak_presses} presses one after the other, the reader running (pelarin)")
        row = "{:>8} {:>14} {:>11} {:>8} {:>8}"
        print(row.format("presses", "resident KiB", "open files", "threads", "zombies"))
        for values in rows:
            print(row.format(*values))
        print(f"idle afterwards: {rate:.1f} wakeups/s")


main()
