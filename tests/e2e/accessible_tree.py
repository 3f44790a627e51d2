#!/usr/bin/python3
"""Reads the main window of the running program through AT-SPI, as a screen reader does.
Prints one line per control (role: name) and fails when a control that a person can use or
must read has no name."""
import sys
import time

import pyatspi

NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TABLE, pyatspi.ROLE_LABEL,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_PANEL, pyatspi.ROLE_FRAME, pyatspi.ROLE_GROUPING, pyatspi.ROLE_LIST,
}


def find_main_window(timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == "Vek Rovuzu" and \
                        window.getState().contains(pyatspi.STATE_SHOWING):
                    return window
        time.sleep(0.2)
    return None


def walk(node, depth, lines, unnamed):
    for child in node:
        if child is None:
            continue
        state = child.getState()
        if not state.contains(pyatspi.STATE_SHOWING):
            continue
        role = child.getRole()
        name = child.name or ""
        # Table cells are named by their text; empty cells stay empty.
        if role not in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_FILLER):
            lines.append("  " * depth + f"{child.getRoleName()}: {name}")
            if role in NAMED_ROLES and role != pyatspi.ROLE_PANEL and not name.strip():
                unnamed.append(f"{child.getRoleName()} at depth {depth}")
        if role not in (pyatspi.ROLE_TABLE, pyatspi.ROLE_MENU):
            walk(child, depth + 1, lines, unnamed)


window = find_main_window()
if window is None:
    sys.exit("the main window does not appear on the accessibility bus")
lines, unnamed = [], []
walk(window, 0, lines, unnamed)
print("\n".join(lines))
if unnamed:
    sys.exit("controls without a name: " + ", ".join(unnamed))
print("every control has a name")
