# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""pelarin --export-calendar as a calendar program meets its file: read back with a real
iCalendar parser. It needs no display."""

import datetime
import os
import subprocess
import tempfile
import unittest

import icalendar

BINARY = os.path.join(os.environ.get("PELARIN_BINARY_DIR", ""), "pelarin")


def export(*args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run([BINARY, "--export-calendar", *args], capture_output=True, env=env,
                          timeout=60)


class CalendarExport(unittest.TestCase):

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def exported(self, year):
        path = os.path.join(self.folder.name, f"plan-{year}.ics")
        done = export(str(year), path)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        with open(path, "rb") as f:
            return f.read()

    def test_a_leap_year_reads_back_as_365_all_day_readings(self):
        data = self.exported(2028)
        # CRLF everywhere, and no line longer than 75 octets.
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
        self.assertTrue(all(len(line) <= 75 for line in data.split(b"\r\n")))

        calendar = icalendar.Calendar.from_ical(data)
        self.assertEqual(str(calendar["VERSION"]), "2.0")
        self.assertTrue(str(calendar["PRODID"]))
        events = calendar.walk("VEVENT")
        self.assertEqual(len(events), 365)
        starts = [event.decoded("DTSTART") for event in events]
        self.assertEqual(starts[0], datetime.date(2028, 1, 1))
        self.assertEqual(starts[-1], datetime.date(2028, 12, 31))
        self.assertNotIn(datetime.date(2028, 2, 29), starts)
        self.assertEqual(len(set(starts)), 365)
        for event in events:
            start = event.decoded("DTSTART")
            # All-day: dates, not times, and one day long.
            self.assertIs(type(start), datetime.date)
            self.assertEqual(event.decoded("DTEND") - start, datetime.timedelta(days=1))
            self.assertIsInstance(event.decoded("DTSTAMP"), datetime.datetime)
            self.assertEqual(event.decoded("DTSTAMP").tzinfo.utcoffset(None),
                             datetime.timedelta(0))
        by_day = {event.decoded("DTSTART"): str(event["SUMMARY"]) for event in events}
        self.assertEqual(by_day[datetime.date(2028, 1, 1)], "Genesis 1-4")
        self.assertEqual(by_day[datetime.date(2028, 12, 24)], "2 John, 3 John, Jude")
        self.assertEqual(by_day[datetime.date(2028, 12, 21)], "1 Peter 1-5")

    def test_uids_stay_the_same_from_export_to_export(self):
        def uids(year):
            calendar = icalendar.Calendar.from_ical(self.exported(year))
            return [str(event["UID"]) for event in calendar.walk("VEVENT")]
        first = uids(2026)
        self.assertEqual(len(set(first)), 365)
        self.assertEqual(uids(2026), first)
        self.assertFalse(set(first) & set(uids(2027)))

    def test_to_standard_output_and_the_calendar_ends(self):
        done = export("9999", "-")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        events = icalendar.Calendar.from_ical(done.stdout).walk("VEVENT")
        self.assertEqual(len(events), 365)
        last = events[-1]
        self.assertEqual(last.decoded("DTSTART"), datetime.date(9999, 12, 31))
        self.assertEqual(last.decoded("DURATION"), datetime.timedelta(days=1))

    def test_refusals(self):
        for year in ("0", "10000", "-5", "2028.0", "twenty", ""):
            with self.subTest(year=year):
                done = export(year, os.path.join(self.folder.name, "plan.ics"))
                self.assertEqual(done.returncode, 2)
                self.assertTrue(done.stderr.startswith(
                    f"pelarin: the year '{year}' is not a number from 1 to 9999\n".encode()),
                    done.stderr)
                self.assertEqual(done.stdout, b"")
        self.assertEqual(os.listdir(self.folder.name), [])
        unwritable = os.path.join(self.folder.name, "no-such-folder", "plan.ics")
        done = export("2028", unwritable)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr,
                         f"pelarin: cannot write {unwritable}: No such file or directory\n"
                         .encode())


if __name__ == "__main__":
    unittest.main()
