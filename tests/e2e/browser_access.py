#!/usr/bin/env python3
"""What a screen reader in the browser gets from the page: the accessibility mirror.

    browser_access.py WEB_BUILD SHOTCHECK

Loads stepper.html from WEB_BUILD in headless Chromium (the DevTools plumbing of
browser_e2e.py) and checks, in the browser's own accessibility tree
(Accessibility.getFullAXTree): the dialog, its groups, the sliders with their values and
ranges, the check boxes with their states, the button and the described drawing, each with
its German name; Tab on the canvas makes the speed slider the canvas's active descendant; a
value set on the mirrored slider reaches the program (which writes it back), a click on the
mirrored "Kräfte" takes the green lines away (picture check), F1 brings an alert dialog with
the help text.
Exit status 0: passed, 1: failed, 2: bad call.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_e2e import Failure, open_page, serve, wait_for, wait_for_report  # noqa: E402


def ax_nodes(browser):
    """The page's accessibility tree as (role, name, properties, value) of every node."""
    nodes = browser.call("Accessibility.getFullAXTree").get("nodes", [])
    result = []
    for node in nodes:
        if node.get("ignored"):
            continue
        props = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
        result.append((node.get("role", {}).get("value"), node.get("name", {}).get("value"),
                       props, node.get("value", {}).get("value"),
                       node.get("description", {}).get("value")))
    return result


def find(nodes, role, name):
    for node in nodes:
        if node[0] == role and node[1] == name:
            return node
    return None


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    web_build, shotcheck = argv[1:3]
    work = tempfile.mkdtemp(prefix="stepper-browser-access-")
    browser = None
    server = None
    try:
        if not os.path.exists(os.path.join(web_build, "stepper.wasm")):
            raise Failure(f"{web_build} holds no browser build (make web builds it)")
        server = serve(web_build)
        url = f"http://127.0.0.1:{server.server_address[1]}/stepper.html?lang=de"
        browser = open_page(os.path.join(work, "profile"))
        browser.call("Page.enable")
        browser.call("Accessibility.enable")
        browser.call("Page.navigate", {"url": url})
        wait_for_report(browser, ("running",), 60)

        expected = [("dialog", "Schrittmotor Simulation"), ("button", "Exit"),
                    ("image", "Schrittmotor"), ("group", "Allgemein"),
                    ("slider", "Geschwindigkeit"), ("checkbox", "Mikroschritte"),
                    ("slider", "Magnetstärke"), ("group", "Anzeige"), ("checkbox", "Kräfte")]
        nodes = []

        def complete():
            nodes[:] = ax_nodes(browser)
            return all(find(nodes, role, name) for role, name in expected)

        if not wait_for(complete, 20):
            raise Failure("the accessibility tree lacks "
                          f"{[e for e in expected if not find(nodes, *e)]}: "
                          f"{[(n[0], n[1]) for n in nodes]}")
        speed = find(nodes, "slider", "Geschwindigkeit")
        if (str(speed[3]), speed[2].get("valuemin"), speed[2].get("valuemax")) != ("10", 3, 50):
            raise Failure(f"the speed slider is {speed}, not 10 of 3..50")
        forces = find(nodes, "checkbox", "Kräfte")
        if forces[2].get("checked") != "true":
            raise Failure(f"Kräfte is not checked: {forces}")
        if find(nodes, "checkbox", "Mikroschritte")[2].get("checked") != "false":
            raise Failure("Mikroschritte is checked")
        print("ok: the tree:", [(n[0], n[1]) for n in nodes if (n[0], n[1]) in expected])

        def drawing_description():
            node = find(ax_nodes(browser), "image", "Schrittmotor")
            return (node[4] or "") if node else ""

        if not wait_for(lambda: drawing_description().startswith("Rotor bei "), 10):
            raise Failure(f"the drawing is described as '{drawing_description()}'")
        print("ok: the drawing:", drawing_description())

        # Tab on the canvas: the speed slider becomes the active descendant.
        browser.evaluate("document.getElementById('stepper').focus()")
        for kind in ("rawKeyDown", "keyUp"):
            browser.call("Input.dispatchKeyEvent", {"type": kind, "key": "Tab", "code": "Tab",
                                                    "windowsVirtualKeyCode": 9})
        active = ("(() => { const c = document.getElementById('stepper');"
                  " const e = document.getElementById(c.getAttribute('aria-activedescendant'));"
                  " return e ? e.getAttribute('aria-label') + '|' + e.type : ''; })()")
        if not wait_for(lambda: browser.evaluate(active) == "Geschwindigkeit|range", 5):
            raise Failure(f"after Tab the active descendant is '{browser.evaluate(active)}'")
        print("ok: Tab: the active descendant is the slider Geschwindigkeit")

        # A value set on the mirror goes to the program, which writes its own back: the 7
        # written after the request without a request of its own turns into the 20 asked for.
        slider = ("[...document.querySelectorAll('#stepper input[type=range]')]"
                  ".find(e => e.getAttribute('aria-label') === 'Geschwindigkeit')")
        browser.evaluate(f"(() => {{ const e = {slider}; e.value = 20;"
                         " e.dispatchEvent(new Event('input')); e.value = 7; })()")
        if not wait_for(lambda: browser.evaluate(f"{slider}.value") == "20", 5):
            raise Failure(f"the program did not take 20: the slider shows "
                          f"{browser.evaluate(slider + '.value')}")
        print("ok: 20 set through the mirror reached the program")

        # A click on the mirrored "Kräfte": the program toggles it, the green lines go.
        browser.evaluate("[...document.querySelectorAll('#stepper input[type=checkbox]')]"
                         ".find(e => e.getAttribute('aria-label') === 'Kräfte').click()")
        box = json.loads(browser.evaluate(
            "JSON.stringify(document.getElementById('stepper').getBoundingClientRect())"))
        picture = os.path.join(work, "noforces.png")

        def no_forces():
            data = browser.call("Page.captureScreenshot", {"format": "png", "clip": {
                "x": box["x"], "y": box["y"], "width": box["width"], "height": box["height"],
                "scale": 1}})
            with open(picture, "wb") as out:
                out.write(base64.b64decode(data["data"]))
            return subprocess.run([shotcheck, "noforces", picture],
                                  capture_output=True).returncode == 0

        if not wait_for(no_forces, 5):
            raise Failure("the green lines are still there after the mirrored click")
        if find(ax_nodes(browser), "checkbox", "Kräfte")[2].get("checked") != "false":
            raise Failure("Kräfte is still checked in the tree")
        print("ok: Kräfte clicked through the mirror, the green lines are gone")

        # F1: an alert dialog with the help text.
        browser.evaluate("document.getElementById('stepper').focus()")
        for kind in ("rawKeyDown", "keyUp"):
            browser.call("Input.dispatchKeyEvent", {"type": kind, "key": "F1", "code": "F1",
                                                    "windowsVirtualKeyCode": 112})

        def alert():
            node = find(ax_nodes(browser), "alertdialog", "Hilfe")
            return node if node and "Tasten im Dialog" in (node[4] or "") else None

        if not wait_for(alert, 5):
            raise Failure("F1 brought no alert dialog 'Hilfe' with the help text")
        print("ok: F1: the alert dialog 'Hilfe' with the help text")
        print("PASS")
        return 0
    except (Failure, OSError) as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        if browser:
            browser.close()
        if server:
            server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
