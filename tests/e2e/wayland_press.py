#!/usr/bin/python3
"""Drives the running program's main window through AT-SPI, where no X server is there to
send keys: `wayland_press.py NAME` presses the button of that name and waits for a row in the
list; `wayland_press.py --count-rows` waits for the list to hold a row. Prints the list's rows."""
import sys
import time

import pyatspi


def find_main_window(timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == "Vek Rovuzu" and \
                        window.getState().contains(pyatspi.STATE_SHOWING):
                    return window
        time.sleep(0.2)
    return None


def find(node, role, name=None):
    for child in node:
        if child is None:
            continue
        if child.getRole() == role and (name is None or child.name == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def rows(table):
    return table.queryTable().nRows


window = find_main_window()
if window is None:
    sys.exit("the main window does not appear on the accessibility bus")
table = find(window, pyatspi.ROLE_TABLE)
if table is None:
    sys.exit("no list in the main window")
if sys.argv[1] != "--count-rows":
    button = find(window, pyatspi.ROLE_PUSH_BUTTON, sys.argv[1])
    if button is None:
        sys.exit(f"no button {sys.argv[1]!r}")
    if rows(table) != 0:
        sys.exit("the list holds rows before the press")
    button.queryAction().doAction(0)
deadline = time.time() + 10
while rows(table) == 0:
    if time.time() > deadline:
        sys.exit("no row in the list")
    time.sleep(0.1)
print(f"rows in the list: {rows(table)}")
