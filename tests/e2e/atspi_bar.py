#!/usr/bin/env python3
"""What a screen reader finds of a running bar over AT-SPI, and one use.

Usage: atspi_bar.py PID tree     prints every object under the bar's window
                                 as ROLE<TAB>NAME<TAB>PATH, the window first
       atspi_bar.py PID press ROW  runs the first action of the bar list's
                                 row ROW; prints the action's name

Ends with status 3 when the program is not (yet) on the AT-SPI bus.
"""
import sys

import pyatspi


def bar_window(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:  # an application that went away meanwhile
            continue
        for window in app:
            if window is not None and window.name.startswith("Mokulo"):
                return window
            # The caption is the clock: the window is the one with the list.
            if window is not None and find_list(window) is not None:
                return window
    return None


def walk(node, path=""):
    here = f"{path}/{node.getRoleName()}:{node.name}"
    yield node, here
    for child in node:
        if child is not None:
            yield from walk(child, here)


def find_list(window):
    for node, _ in walk(window):
        if node.getRole() == pyatspi.ROLE_LIST and node.name == "スタンプ":
            return node
    return None


def main():
    pid = int(sys.argv[1])
    window = bar_window(pid)
    if window is None:
        print("the bar is not on the AT-SPI bus", file=sys.stderr)
        return 3
    if sys.argv[2] == "tree":
        for node, path in walk(window):
            print(f"{node.getRoleName()}\t{node.name}\t{path}")
        return 0
    row = find_list(window).getChildAtIndex(int(sys.argv[3]))
    action = row.queryAction()
    print(action.getName(0))
    action.doAction(0)
    return 0


sys.exit(main())
