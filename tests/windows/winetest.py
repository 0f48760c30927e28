# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""What the Windows end-to-end tests share: an X server and a wine prefix of their own, the
program and the helpers under wine, and polls with deadlines.

Wine's server and services outlive the programs that start them and keep their standard
streams: everything here is started with its streams on files or /dev/null, never on the test
runner's pipes."""
import os
import pathlib
import shutil
import subprocess
import tempfile
import time

BUILD = pathlib.Path(os.environ["PELARIN_WINDOWS_BUILD"])
TEST_BIN = pathlib.Path(os.environ["PELARIN_TEST_BIN"])
WINE = shutil.which("wine64", path="/usr/lib/wine") or shutil.which("wine64") or "wine"
WINESERVER = shutil.which("wineserver64", path="/usr/lib/wine") or "wineserver"


def poll(check, timeout=10.0, interval=0.1):
    """The first true result of check() within timeout seconds, else the last one."""
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result or time.monotonic() >= deadline:
            return result
        time.sleep(interval)


class WineDesktop:
    """Xvfb and a wine prefix under the build folder, made fresh for one test module."""

    def __init__(self, name):
        self.root = BUILD / "e2e" / name
        shutil.rmtree(self.root, ignore_errors=True)
        self.root.mkdir(parents=True)
        self.prefix = self.root / "wine"
        self.prefix.mkdir()
        self.log = open(self.root / "wine.log", "wb")
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=[write], stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        os.close(write)
        with os.fdopen(read) as display:
            self.display = ":" + display.readline().strip()
        # No .NET or HTML engine: the prefix is made without offering to fetch them.
        self.env = dict(os.environ, WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                        DISPLAY=self.display, WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("TZ", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.drive_c = self.prefix / "drive_c"
        try:
            subprocess.run([WINESERVER, "-p"], env=self.env, check=True,
                           stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
            subprocess.run([WINE, "wineboot", "-u"], env=self.env, check=True,
                           stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
            self.appdata = self.unix_path(self.drive("appdata"))
        except BaseException:
            self.close()
            raise

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=self.log, stderr=self.log)
        self.xvfb.terminate()
        self.xvfb.wait(10)
        self.log.close()

    def unix_path(self, windows_path):
        drive, rest = windows_path.split(":", 1)
        assert drive.lower() == "c", windows_path
        parts = [p for p in rest.split("\\") if p]
        return self.drive_c.joinpath(*parts)

    def drive(self, *args, check=True):
        """drive.exe's answer, without the line break."""
        with tempfile.TemporaryFile() as out:
            done = subprocess.run([WINE, str(TEST_BIN / "drive.exe"), *args], env=self.env,
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=self.log,
                                  timeout=30)
            out.seek(0)
            answer = out.read().decode("utf-8").strip()
        if check and done.returncode != 0:
            raise AssertionError(f"drive {' '.join(args)}: exit {done.returncode}")
        return answer if done.returncode == 0 else None

    def run(self, *command):
        """A Windows command under wine, to its end; its exit code."""
        return subprocess.run([WINE, *command], env=self.env, stdin=subprocess.DEVNULL,
                              stdout=self.log, stderr=self.log, timeout=60).returncode

    def start_program(self, extra_env=None):
        env = dict(self.env, **(extra_env or {}))
        with open(self.root / "pelarin.err", "ab") as err:
            return subprocess.Popen([WINE, str(BUILD / "pelarin.exe")], env=env,
                                    stdin=subprocess.DEVNULL, stdout=err, stderr=err,
                                    start_new_session=True)

    def screenshot(self, name):
        """A picture of the screen beside the test's files, to look at."""
        path = self.root / f"{name}.png"
        subprocess.run(["import", "-display", self.display, "-window", "root", str(path)],
                       stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        return path

    def kill_servers(self):
        """Ends every copy of the test server."""
        subprocess.run([WINE, "taskkill", "/f", "/im", "qvwin.exe"], env=self.env,
                       stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
