#!/usr/bin/python3
"""What a screen reader hears of a program's windows over AT-SPI, read as
Orca reads it: each top-level window with one of the titles given, then the
controls inside it. One line for each, in the words of
tests/windows/accessible_probe.cpp:
  [NAME] window                   a frame named NAME
  [NAME] ROLE "CONTROL"[ checked] a control inside it: label, text, button,
                                  check box or picture (any other role by
                                  AT-SPI's name for it), named CONTROL
Nothing is left out for being hidden: what the program exposes is printed.
Panels that only hold controls (fillers) are looked through, the window's
own scroll bars are left out, and a control's inner parts are not read.
With --watch, it prints instead, until it is ended, each control that
joins or leaves a window's controls from then on, as a reader is told:
  added "CONTROL"   or   removed "CONTROL"
after a first line "watching".
Usage: accessible_tree.py TITLE... | accessible_tree.py --watch
(the AT-SPI bus of the session's D-Bus; exit code 2: no title given)
"""
import sys

import pyatspi

WORDS = {
    pyatspi.ROLE_LABEL: "label",
    pyatspi.ROLE_TEXT: "text",
    pyatspi.ROLE_PUSH_BUTTON: "button",
    pyatspi.ROLE_CHECK_BOX: "check box",
    pyatspi.ROLE_IMAGE: "picture",
}


def controls(node):
    """The controls inside a node, depth first."""
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        role = child.getRole()
        if role == pyatspi.ROLE_FILLER:
            yield from controls(child)
        elif role != pyatspi.ROLE_SCROLL_BAR:
            yield child


def lines(window):
    name = window.name
    role = window.getRole()
    yield f"[{name}] " + ("window" if role == pyatspi.ROLE_FRAME else window.getRoleName())
    for control in controls(window):
        word = WORDS.get(control.getRole(), control.getRoleName())
        checked = " checked" if control.getState().contains(pyatspi.STATE_CHECKED) else ""
        yield f'[{name}] {word} "{control.name}"{checked}'


def watch():
    def told(event):
        change = "added" if event.type.endswith(":add") else "removed"
        print(f'{change} "{event.any_data.name}"', flush=True)

    # Qt tells of a control that leaves only to a listener of state changes
    # too, as every screen reader is.
    pyatspi.Registry.registerEventListener(told, "object:children-changed")
    pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed:showing")
    print("watching", flush=True)
    pyatspi.Registry.start()


def main(titles):
    if titles == ["--watch"]:
        watch()
        return 0
    if not titles:
        print("usage: accessible_tree.py TITLE...", file=sys.stderr)
        return 2
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None:
            continue
        for window in application:
            if window is not None and window.name in titles:
                for line in lines(window):
                    print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
