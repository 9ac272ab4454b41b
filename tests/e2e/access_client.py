#!/usr/bin/python3
"""What a screen reader asks of the running program over AT-SPI, for xvfb_access.sh.

    access_client.py tree                  the application's tree, one object a line:
                                           depth, role, name, states (waits for the program)
    access_client.py value NAME            the slider NAME's "current minimum maximum"
    access_client.py set NAME VALUE        sets the slider NAME's value
    access_client.py action NAME           runs an object's first action (press, toggle)
    access_client.py states NAME           an object's states
    access_client.py describe NAME [TEXT]  the description of the drawing named NAME; with
                                           TEXT, waits until it contains TEXT
    access_client.py changes NAME          waits until the description of the drawing NAME
                                           changes, then prints both
    access_client.py listen READY EVENT... listens for the events (pyatspi's names, such as
                                           focus: or window:activate), writes the file READY
                                           once it listens, and prints the first one's
                                           "type|role|name|description" (a state change only
                                           when the state is set)

Everything polls up to a deadline (E2E_DEADLINE seconds, 20 by default); a failure is one
line on stderr and exit status 1.
"""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

APP = "Schrittmotor Simulation"
DEADLINE = float(os.environ.get("E2E_DEADLINE", "20"))


def fail(message):
    print("access_client: " + message, file=sys.stderr)
    sys.exit(1)


def until(probe, what):
    end = time.monotonic() + DEADLINE
    while True:
        result = probe()
        if result is not None:
            return result
        if time.monotonic() > end:
            fail("gave up waiting for " + what)
        time.sleep(0.05)


def application():
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.name == APP and app.childCount > 0:
                    return app
            except Exception:  # an application that went away meanwhile
                continue
        return None

    return until(probe, "the application '%s' on the accessibility bus" % APP)


def walk(node, depth=0):
    yield depth, node
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def find(name, role=None):
    """The first object named `name` (of role `role`, when given) in tree order."""
    def probe():
        for _, node in walk(application()):
            node.clearCache()
            if node.name == name and (role is None or node.getRoleName() == role):
                return node
        return None

    return until(probe, "an object named '%s'" % name)


def states_of(node):
    node.clearCache()
    state = node.getState()
    return " ".join(pyatspi.stateToString(s).replace(" ", "-") for s in state.getStates())


def main(args):
    if not args:
        fail("no command")
    command, rest = args[0], args[1:]
    if command == "tree":
        for depth, node in walk(application()):
            print("%d|%s|%s|%s" % (depth, node.getRoleName(), node.name, states_of(node)))
    elif command == "value":
        value = find(rest[0], "slider").queryValue()
        print("%g %g %g" % (value.currentValue, value.minimumValue, value.maximumValue))
    elif command == "set":
        find(rest[0], "slider").queryValue().currentValue = float(rest[1])
    elif command == "action":
        if not find(rest[0]).queryAction().doAction(0):
            fail("the action of '%s' was refused" % rest[0])
    elif command == "states":
        print(states_of(find(rest[0])))
    elif command == "describe":
        node = find(rest[0], "drawing area")
        wanted = rest[1] if len(rest) > 1 else ""

        def probe():
            node.clearCache()
            return node.description if wanted in node.description else None

        print(until(probe, "a description of '%s' with '%s'" % (rest[0], wanted)))
    elif command == "changes":
        node = find(rest[0], "drawing area")
        node.clearCache()
        first = node.description

        def probe():
            node.clearCache()
            return node.description if node.description != first else None

        print(first)
        print(until(probe, "the description of '%s' to change" % rest[0]))
    elif command == "listen":
        application()
        seen = []

        def on_event(event):
            if event.type.startswith("object:state-changed:") and event.detail1 != 1:
                return
            if event.source is not None and not seen:
                source = event.source
                seen.append("%s|%s|%s|%s" % (event.type, source.getRoleName(), source.name,
                                             source.description.replace("\n", " / ")))
                pyatspi.Registry.stop()

        pyatspi.Registry.registerEventListener(on_event, *rest[1:])
        with open(rest[0], "w") as ready:
            ready.write("listening\n")
        GLib.timeout_add(int(DEADLINE * 1000), pyatspi.Registry.stop)
        pyatspi.Registry.start()
        if not seen:
            fail("none of the events came: " + " ".join(rest[1:]))
        print(seen[0])
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv[1:])
