# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""The Bible reader as a screen reader meets it through AT-SPI: a frame named after the reading,
and the passage a document of headings and paragraphs that follows the reading on show."""

import os
import subprocess
import unittest

from gi.repository import Gio, GLib

from desktop import (ProgramTestCase, accessible_app, bus_owner_pid, find_control, find_window,
                     wait_for)

QVWIN_NAME = "org.pelarin.Dde.QVWIN"
# The largest reading of the year.
LARGEST = "Psalms 1-150, Isaiah 1-66, Jeremiah 1-52"


def read_out(node):
    """What a screen reader reads of a node: its text, else its name."""
    try:
        text = node.queryText()
    except NotImplementedError:
        return node.name
    return text.getText(0, text.characterCount)


def blocks(document):
    """(role name, text) of each child of the document."""
    return [(child.getRoleName(), read_out(child)) for child in document]


class ReaderAccessibility(ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        log = open(os.path.join(self.home.name, "reader.log"), "a")
        self.addCleanup(log.close)
        first_stage = os.path.join(os.environ["PELARIN_DRIVES"], "c", "qvwin", "qvwin")
        self.reader = subprocess.Popen([first_stage], env=self.env, stdout=log,
                                       stderr=subprocess.STDOUT)
        self.processes.append(self.reader)
        wait_for("the reader serving", lambda: bus_owner_pid(QVWIN_NAME))

    def send(self, reading):
        """Sends [GoTo("reading")] as Pelarin does: a conversation, then one execute to the
        unique name that opened it."""
        call = lambda *args: self.bus.call_sync(*args, Gio.DBusCallFlags.NO_AUTO_START, 5000,
                                                None).unpack()
        data_format, conversation = call(QVWIN_NAME, "/org/pelarin/Dde", "org.pelarin.Dde.Server",
                                         "Connect", GLib.Variant("(s)", ("VERSES",)),
                                         GLib.VariantType("(uo)"))
        [owner] = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "GetNameOwner", GLib.Variant("(s)", (QVWIN_NAME,)), GLib.VariantType("(s)"))
        data = f'[GoTo("{reading}")]'.encode() + b"\0"
        call(owner, conversation, "org.pelarin.Dde.Conversation", "Execute",
             GLib.Variant("(ayu)", (data, data_format)), None)

    def frame(self, title, timeout=10):
        app = accessible_app("qvwin")
        return wait_for(f"the frame {title!r}",
                        lambda: next((c for c in app if c is not None and c.name == title), None),
                        timeout=timeout)

    def finish(self, title):
        """Closes the reader, which ends as it should, with nothing for the sanitizers to
        report."""
        self.close_window(find_window(title))
        self.assertEqual(self.reader.wait(timeout=10), 0)

    def test_a_frame_with_the_passage_as_headings_and_paragraphs(self):
        import pyatspi
        self.send("Genesis 1")
        frame = self.frame("Genesis 1 (KJV)")
        self.assertEqual(frame.getRoleName(), "frame")
        document = find_control(frame, "document frame", "Passage")
        shown = wait_for("all of Genesis 1", lambda: blocks(document)
                         if document.childCount == 32 else None)
        self.assertEqual(shown[:2], [
            ("heading", "Genesis 1"),
            ("paragraph", "1 In the beginning God created the heaven and the earth.")])
        self.assertEqual([role for role, _ in shown].count("paragraph"), 31)
        self.assertEqual(shown[-1][1][:30], "31 And God saw every thing tha")
        # Nothing hidden or empty among them; a heading is named by its words.
        for child in document:
            self.assertTrue(child.getState().contains(pyatspi.STATE_VISIBLE), read_out(child))
            self.assertNotEqual(read_out(child), "")
        self.assertEqual(document.getChildAtIndex(0).name, "Genesis 1")
        old = document.getChildAtIndex(5)
        self.screenshot("reader-accessible")

        # The next reading replaces the children; those of the last one are gone.
        self.send("Psalms 3")
        self.frame("Psalms 3 (KJV)")
        shown = wait_for("Psalm 3", lambda: blocks(document) if document.childCount == 10 else None)
        self.assertEqual(shown[:3], [
            ("heading", "Psalms 3"),
            ("heading", "A Psalm of David, when he fled from Absalom his son."),
            ("paragraph", "1 LORD, how are they increased that trouble me! many are they that "
                          "rise up against me.")])
        self.assertEqual([role for role, _ in shown].count("paragraph"), 8)
        with self.assertRaises(GLib.Error):
            old.getRoleName()
        self.finish("Psalms 3 (KJV)")

    def test_a_client_that_walks_the_passage_while_it_is_replaced(self):
        # What the client holds of the long reading answers with an error once the next one is
        # shown, never with what is gone.
        self.send(LARGEST)
        document = find_control(self.frame(f"{LARGEST} (KJV)", timeout=30), "document frame",
                                "Passage")
        wait_for("the first psalms", lambda: document.childCount > 100)
        held = [document.getChildAtIndex(index) for index in range(20)]
        self.assertEqual(read_out(held[0]), "Psalms 1")
        self.send("Jude")
        for index in range(20, 300):
            try:
                child = document.getChildAtIndex(index)
                if child is not None:
                    read_out(child)
            except GLib.Error:
                pass  # gone meanwhile
        self.frame("Jude (KJV)", timeout=30)
        shown = wait_for("Jude", lambda: blocks(document) if document.childCount == 26 else None)
        self.assertEqual(shown[0], ("heading", "Jude"))
        self.assertTrue(shown[25][1].startswith("25 To the only wise God our Saviour"), shown[25])
        for child in held:
            with self.assertRaises(GLib.Error):
                child.getRoleName()
        self.finish("Jude (KJV)")


if __name__ == "__main__":
    unittest.main()
