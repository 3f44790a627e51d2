#!/usr/bin/env python3
"""Times a run action sent over D-Bus to the running program, up to its row in the journal.

    action_latency.py JOURNAL [CALLS]

Starts a run with ActivateAction("depart"), then sends ActivateAction("intermediaire") CALLS
times (default 200), 30 ms apart. Each time is taken from just before the call is sent to the
journal's change as inotify reports it (the program writes the row before it answers). Prints
"calls N median MS p90 MS max MS".
"""
import ctypes
import os
import select
import statistics
import sys
import time

import dbus
import dbus.lowlevel

IN_MODIFY = 0x2
DEST = "org.vekrovuzu.VekRovuzu"
PATH = "/org/vekrovuzu/VekRovuzu"


def call(bus, action):
    msg = dbus.lowlevel.MethodCallMessage(DEST, PATH, "org.freedesktop.Application",
                                          "ActivateAction")
    msg.append(action, dbus.Array([], signature="v"), dbus.Dictionary({}, signature="sv"),
               signature="sava{sv}")
    bus.send_message(msg)  # the reply is not waited for: the journal tells when it is done


def main():
    journal = sys.argv[1]
    calls = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    bus = dbus.SessionBus()
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    fd = libc.inotify_init1(os.O_NONBLOCK)
    call(bus, "depart")
    deadline = time.monotonic() + 20
    while not os.path.exists(journal) and time.monotonic() < deadline:
        time.sleep(0.01)
    if libc.inotify_add_watch(fd, journal.encode(), IN_MODIFY) < 0:
        print("calls 0 median - p90 - max -")
        return 1
    time.sleep(0.5)
    times = []
    for _ in range(calls):
        try:
            while os.read(fd, 4096):
                pass
        except BlockingIOError:
            pass
        start = time.monotonic()
        call(bus, "intermediaire")
        ready, _, _ = select.select([fd], [], [], 2.0)
        if ready:
            times.append((time.monotonic() - start) * 1000)
        time.sleep(0.03)
    if not times:
        print("calls 0 median - p90 - max -")
        return 1
    times.sort()
    p90 = times[int(len(times) * 0.9) - 1]
    print(f"calls {len(times)} median {statistics.median(times):.2f} p90 {p90:.2f} "
          f"max {times[-1]:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
