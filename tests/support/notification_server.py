#!/usr/bin/python3
"""A small org.freedesktop.Notifications server for tests: every Notify call is written as one
JSON line to the file given as the first argument, hints with their D-Bus type, and every
CloseNotification call as a line {"closed": id}. The test plays
the person at the desktop through org.vekrovuzu.test.Desktop: Click(id, action) emits
ActionInvoked, Dismiss(id) emits NotificationClosed, as a real server does."""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
log_path = sys.argv[1]
INTERFACE = "org.freedesktop.Notifications"
DESKTOP = "org.vekrovuzu.test.Desktop"

# Exact classes: dbus.Byte and dbus.Boolean are ints too.
SIGNATURES = {dbus.Byte: "y", dbus.Boolean: "b", dbus.Int16: "n", dbus.UInt16: "q",
              dbus.Int32: "i", dbus.UInt32: "u", dbus.Int64: "x", dbus.UInt64: "t",
              dbus.Double: "d", dbus.String: "s", dbus.ObjectPath: "o", dbus.Array: "a",
              dbus.Struct: "r", dbus.Dictionary: "a{}"}


def plain(value):
    if isinstance(value, (dbus.Array, dbus.Struct)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, dbus.Double):
        return float(value)
    return int(value)


class Notifications(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.next_id = 1

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        if replaces_id:
            notification_id = int(replaces_id)
        else:
            notification_id = self.next_id
            self.next_id += 1
        with open(log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({
                "id": notification_id, "app_name": str(app_name),
                "replaces_id": int(replaces_id), "app_icon": str(app_icon),
                "summary": str(summary), "body": str(body),
                "actions": [str(a) for a in actions],
                "hints": {str(k): {"type": SIGNATURES.get(type(v), "?"), "value": plain(v)}
                          for k, v in hints.items()},
                "timeout": int(timeout)}) + "\n")
        return notification_id

    @dbus.service.method(INTERFACE, in_signature="u")
    def CloseNotification(self, notification_id):
        with open(log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"closed": int(notification_id)}) + "\n")
        self.NotificationClosed(notification_id, 3)

    @dbus.service.method(INTERFACE, out_signature="as")
    def GetCapabilities(self):
        return ["body", "body-markup", "actions", "icon-static"]

    @dbus.service.method(INTERFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("test", "vek-rovuzu", "1", "1.2")

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    @dbus.service.signal(INTERFACE, signature="uu")
    def NotificationClosed(self, notification_id, reason):
        pass

    @dbus.service.method(DESKTOP, in_signature="us")
    def Click(self, notification_id, action_key):
        # A real server closes the notification after its action (reason 2: dismissed).
        self.ActionInvoked(notification_id, action_key)
        self.NotificationClosed(notification_id, 2)

    @dbus.service.method(DESKTOP, in_signature="u")
    def Dismiss(self, notification_id):
        self.NotificationClosed(notification_id, 2)


bus = dbus.SessionBus()
name = dbus.service.BusName("org.freedesktop.Notifications", bus)
server = Notifications(bus)
print("ready", flush=True)
GLib.MainLoop().run()
