# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""A desktop notification server of the tests' own on the session bus: it records every call
as a JSON line in the file given as its first argument, and on SIGUSR1 invokes the default
action of the last notification it showed. With --refuse it answers every Notify with an
error, as a server that does not want the program's notifications does."""

import json
import signal
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>
"""

PATH = "/org/freedesktop/Notifications"
NAME = "org.freedesktop.Notifications"


def main():
    record_path = sys.argv[1]
    refuse = "--refuse" in sys.argv
    state = {"last": 0, "next": 1, "connection": None}
    record = open(record_path, "a", buffering=1)

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        args = parameters.unpack()
        if method == "Notify":
            if refuse:
                record.write(json.dumps({"method": "Notify", "refused": True}) + "\n")
                invocation.return_dbus_error("org.freedesktop.DBus.Error.AccessDenied",
                                             "not for this program")
                return
            notification_id = args[1] or state["next"]
            state["next"] += 1
            state["last"] = notification_id
            record.write(json.dumps({"method": "Notify", "id": notification_id,
                                     "app": args[0], "icon": args[2], "summary": args[3],
                                     "body": args[4], "actions": list(args[5]),
                                     "hints": {k: str(v) for k, v in args[6].items()}}) + "\n")
            invocation.return_value(GLib.Variant("(u)", (notification_id,)))
        elif method == "CloseNotification":
            record.write(json.dumps({"method": "CloseNotification", "id": args[0]}) + "\n")
            invocation.return_value(None)
            connection.emit_signal(None, PATH, NAME, "NotificationClosed",
                                   GLib.Variant("(uu)", (args[0], 3)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
        else:
            invocation.return_value(GLib.Variant("(ssss)", ("tests", "pelarin", "1", "1.2")))

    def invoke_default():
        if state["connection"] is not None and state["last"]:
            state["connection"].emit_signal(None, PATH, NAME, "ActionInvoked",
                                            GLib.Variant("(us)", (state["last"], "default")))
        return GLib.SOURCE_CONTINUE

    def on_bus(connection, name):
        state["connection"] = connection
        info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
        connection.register_object(PATH, info, on_call, None, None)

    def on_name(connection, name):
        record.write(json.dumps({"method": "ready"}) + "\n")

    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, invoke_default)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit())
    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                     lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
