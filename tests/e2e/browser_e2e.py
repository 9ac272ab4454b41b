#!/usr/bin/env python3
"""End-to-end test of the browser build in headless Chromium.

    browser_e2e.py WEB_BUILD STEPPER SHOTCHECK [--keep DIR]

Serves WEB_BUILD on a free localhost port, loads stepper.html?ticks=1000 in Debian's
Chromium (driven through its DevTools protocol over --remote-debugging-pipe), waits for the
module's "stopped" report and then checks, with the same shotcheck as the Xvfb tests:
  - first, that the module packs the font files fontconfig picks now for the desktop;
  - the canvas equals the desktop program's headless screenshot after the same ticks
    (STEPPER --headless --ticks 1000 --screenshot), pixel for pixel: the German dialog with
    ?lang=de, and the English one with ?lang=en (the desktop's under LANG=en_US.UTF-8);
  - the module handed out at least 490 simulated ticks per second of wall time;
  - a click on "Kräfte" removes the green lines, a wheel notch zooms the drawing, Tab moves
    the focus inside the dialog, F1 shows the help box over the dialog, Escape ends the
    program, and a bad ?ticks= is refused with a message;
  - ?load=2 gives the desktop's picture with --load 2, and a bad ?load= is refused.
With --keep DIR the pictures (and one of the whole page) are left in DIR; when the dialog
differs from the desktop's they are kept anyway, with difference.png showing where.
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

from page_driver import DevTools, Failure, find_chromium, serve, wait_for, wait_for_report

TICKS = 1000
MIN_TICKS_PER_SECOND = 490
PAGE_SIZE = (800, 700)


def open_page(profile):
    """Chromium with one blank page of PAGE_SIZE, its session attached."""
    browser = DevTools(find_chromium(), profile)
    target = browser.call("Target.createTarget", {"url": "about:blank"}, session=False)
    browser.session = browser.call("Target.attachToTarget",
                                   {"targetId": target["targetId"], "flatten": True},
                                   session=False)["sessionId"]
    width, height = PAGE_SIZE
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
    return browser


def run(command, what, lang=None):
    """The command's output; with `lang`, the command runs in that language alone."""
    env = None
    if lang is not None:
        env = {k: v for k, v in os.environ.items()
               if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
        env["LANG"] = lang
    done = subprocess.run(command, capture_output=True, text=True, timeout=120, env=env)
    if done.returncode != 0:
        raise Failure(f"{what}: {(done.stdout + done.stderr).strip()}")
    return done.stdout.strip()


def stale_fonts(web_build):
    """The packed font files that are not the ones fontconfig picks now for the desktop (the
    build packs what it picked when it ran: a font package installed since needs `make web`)."""
    stale = []
    for family in ("Sans", "Serif", "Mono"):
        for style, weight, slant in (("Regular", 80, 0), ("Bold", 200, 0), ("Italic", 80, 100),
                                     ("BoldItalic", 200, 100)):
            packed = os.path.join(web_build, "fonts", f"Liberation{family}-{style}.ttf")
            picked = run(["fc-match", "-f", "%{file}",
                          f"Liberation {family}:weight={weight}:slant={slant}:scalable=true"],
                         "fc-match")
            with open(packed, "rb") as one, open(picked, "rb") as other:
                if one.read() != other.read():
                    stale.append(f"{os.path.basename(packed)} is not {picked}")
    return stale


def main(argv):
    if len(argv) not in (4, 6) or (len(argv) == 6 and argv[4] != "--keep"):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    web_build, stepper, shotcheck = argv[1:4]
    keep = argv[5] if len(argv) == 6 else None
    work = keep or tempfile.mkdtemp(prefix="stepper-browser-")
    os.makedirs(work, exist_ok=True)
    browser = None
    server = None
    try:
        if not os.path.exists(os.path.join(web_build, "stepper.wasm")):
            raise Failure(f"{web_build} holds no browser build (make web builds it)")
        stale = stale_fonts(web_build)
        if stale:
            raise Failure(f"the page would draw with other fonts than the desktop: {len(stale)} "
                          f"packed files are not what fontconfig picks now ({stale[0]}, ...); "
                          f"make web packs fontconfig's files again")
        desktop = os.path.join(work, "desktop.png")
        run([stepper, "--headless", "--ticks", str(TICKS), "--screenshot", desktop],
            "the desktop program", "C.UTF-8")

        server = serve(web_build)
        url = f"http://127.0.0.1:{server.server_address[1]}/stepper.html?ticks={TICKS}&lang=de"
        browser = open_page(os.path.join(work, "profile"))
        browser.call("Page.enable")
        browser.call("Page.navigate", {"url": url})

        status = wait_for_report(browser, ("stopped",), 60)
        print(f"ok: stopped: {status}")
        if status.get("ticks") != TICKS:
            raise Failure(f"stopped after {status.get('ticks')} ticks, not {TICKS}")

        box = json.loads(browser.evaluate(
            "JSON.stringify(document.getElementById('stepper').getBoundingClientRect())"))

        def shot(name):
            clip = {"x": box["x"], "y": box["y"], "width": box["width"],
                    "height": box["height"], "scale": 1}
            data = browser.call("Page.captureScreenshot", {"format": "png", "clip": clip})
            path = os.path.join(work, name + ".png")
            with open(path, "wb") as out:
                out.write(base64.b64decode(data["data"]))
            return path

        def shot_until(name, check, what):
            """Picture `name` once "shotcheck *check(picture)" holds, tried for two seconds,
            and that check's answer; the last try's failure otherwise."""
            for _ in range(20):
                time.sleep(0.1)
                path = shot(name)
                if subprocess.run([shotcheck, *check(path)], capture_output=True).returncode == 0:
                    break
            return path, run([shotcheck, *check(path)], what)

        web = shot("browser")
        same = subprocess.run([shotcheck, "same", web, desktop, "dialog"], capture_output=True,
                              text=True)
        if same.returncode != 0:
            difference = os.path.join(work, "difference.png")
            subprocess.run([shotcheck, "diff", web, desktop, difference])
            keep = work  # a person looks at the pictures
            raise Failure(f"the dialog differs from the desktop's ({same.stdout.strip()}); "
                          f"the differing pixels are magenta in {difference}")
        print("ok: the dialog equals the desktop's:", same.stdout.strip())
        print("ok: motor with forces:", run([shotcheck, "motor", web], "shotcheck motor"))
        if keep:
            page = browser.call("Page.captureScreenshot", {"format": "png"})
            with open(os.path.join(work, "page.png"), "wb") as out:
                out.write(base64.b64decode(page["data"]))

        rate = status.get("ticksPerSecond", 0)
        if rate < MIN_TICKS_PER_SECOND:
            raise Failure(f"{rate} ticks per second of wall time, fewer than "
                          f"{MIN_TICKS_PER_SECOND}")
        print(f"ok: {rate} ticks per second of wall time")

        # A click on "Kräfte" turns the force lines off; the picture follows within frames.
        fx, fy = map(int, run([shotcheck, "where", web, "forces"], "shotcheck where").split())
        point = {"x": box["x"] + fx, "y": box["y"] + fy, "button": "left", "clickCount": 1}
        browser.call("Input.dispatchMouseEvent", {**point, "type": "mouseMoved",
                                                  "button": "none"})
        browser.call("Input.dispatchMouseEvent", {**point, "type": "mousePressed"})
        browser.call("Input.dispatchMouseEvent", {**point, "type": "mouseReleased"})
        after, answer = shot_until("noforces", lambda path: ["noforces", path],
                                   "shotcheck noforces after the click")
        print("ok: no forces after the click:", answer)

        # A wheel notch away from the user over the drawing zooms in.
        gx, gy = map(int, run([shotcheck, "where", after, "graphic"], "shotcheck where").split())
        browser.call("Input.dispatchMouseEvent",
                     {"type": "mouseWheel", "x": box["x"] + gx, "y": box["y"] + gy,
                      "deltaX": 0, "deltaY": -100})
        zoomed, answer = shot_until("zoomed", lambda path: ["changed", after, path, "graphic"],
                                    "shotcheck changed (wheel)")
        print("ok: the wheel zoomed:", answer)

        # Tab stays in the dialog and moves its focus (the simulation stands still, so only the
        # focus can change the picture).
        tab = {"key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9}
        browser.call("Input.dispatchKeyEvent", {**tab, "type": "rawKeyDown"})
        browser.call("Input.dispatchKeyEvent", {**tab, "type": "keyUp"})
        tabbed, answer = shot_until("tabbed", lambda path: ["changed", zoomed, path, "dialog"],
                                    "shotcheck changed (Tab)")
        print("ok: Tab moved the focus:", answer)
        if browser.evaluate("document.activeElement === document.getElementById('stepper')") \
                is not True:
            raise Failure("Tab took the keyboard away from the dialog")

        def key_event(kind, key, code, vk, modifiers=0):
            browser.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                    "windowsVirtualKeyCode": vk,
                                                    "modifiers": modifiers})

        def press(key, code, vk, modifiers=0):
            key_event("rawKeyDown", key, code, vk, modifiers)
            key_event("keyUp", key, code, vk, modifiers)

        def canvas_size():
            return browser.evaluate("(() => { const c = document.getElementById('stepper');"
                                    " return c.width + 'x' + c.height; })()")

        # F1: the help box over the dialog (the canvas keeps its size, its picture changes),
        # and Enter closes it again.
        dialog_size = canvas_size()
        press("F1", "F1", 112)
        helped, answer = shot_until("help", lambda path: ["changed", tabbed, path, "dialog"],
                                    "shotcheck changed (F1)")
        if canvas_size() != dialog_size:
            raise Failure(f"the help box changed the canvas to {canvas_size()}")
        press("Enter", "Enter", 13)
        shot_until("helpclosed", lambda path: ["same", tabbed, path, "graphic"],
                   "shotcheck same (the help box closed)")
        print("ok: F1 showed the help box over the dialog, Enter closed it:", answer)

        # Escape reaches the dialog through the page's keys and ends the program.
        press("Escape", "Escape", 27)
        status = wait_for_report(browser, ("ended",), 10)
        if status.get("status") != 0:
            raise Failure(f"Escape: the program ended with {status}")
        print(f"ok: Escape ended the program: {status}")

        # A bad tick count is refused with a message, before any dialog appears.
        for bad in ("0", "abc", "12x", "99999999999", "%22%5C", "%0A1", "5&ticks=6"):
            browser.call("Page.navigate", {"url": url.replace(f"ticks={TICKS}", f"ticks={bad}")})
            status = wait_for_report(browser, ("error",), 30, f"?ticks={bad}&lang=de")
            if "ticks" not in status.get("message", ""):
                raise Failure(f"?ticks={bad}: {status}")
        print(f"ok: bad tick counts refused: {status['message']}")

        # ?lang=en: the English dialog, as the desktop's under an English locale.
        english_desktop = os.path.join(work, "desktop-en.png")
        run([stepper, "--headless", "--ticks", str(TICKS), "--screenshot", english_desktop],
            "the desktop program in English", "en_US.UTF-8")
        browser.call("Page.navigate", {"url": url.replace("lang=de", "lang=en")})
        wait_for_report(browser, ("stopped",), 60, f"?ticks={TICKS}&lang=en")
        english = shot("browser-en")
        same = subprocess.run([shotcheck, "same", english, english_desktop, "dialog"],
                              capture_output=True, text=True)
        if same.returncode != 0:
            keep = work
            raise Failure(f"?lang=en differs from the English desktop's ({same.stdout.strip()})")
        if subprocess.run([shotcheck, "same", english, desktop, "dialog"],
                          capture_output=True).returncode == 0:
            raise Failure("?lang=en shows the German dialog")
        label = browser.evaluate("document.getElementById('stepper').getAttribute('aria-label')")
        if label != "Stepper Motor Simulation":
            raise Failure(f"?lang=en: the canvas is labelled {label!r}")
        print("ok: ?lang=en shows the English dialog, equal to the desktop's in English")

        # ?load=L puts the load on the motor as stepper --load does: the same picture as the
        # desktop's with that load, and not the unloaded one.
        loaded_desktop = os.path.join(work, "desktop-loaded.png")
        run([stepper, "--headless", "--ticks", str(TICKS), "--load", "2", "--screenshot",
             loaded_desktop], "the desktop program with a load")
        browser.call("Page.navigate", {"url": url + "&load=2"})
        status = wait_for_report(browser, ("stopped",), 60, f"?ticks={TICKS}&lang=de&load=2")
        loaded = shot("browser-loaded")
        run([shotcheck, "same", loaded, loaded_desktop, "dialog"], "?load=2 against --load 2")
        run([shotcheck, "changed", web, loaded, "graphic"], "?load=2 against no load")
        print("ok: ?load=2 gives the desktop's picture with --load 2")
        for bad in ("-1", "22", "x"):
            browser.call("Page.navigate", {"url": url + f"&load={bad}"})
            status = wait_for_report(browser, ("error",), 30, f"?ticks={TICKS}&lang=de&load={bad}")
            if "--load" not in status.get("message", ""):
                raise Failure(f"?load={bad}: {status}")
        print(f"ok: bad loads refused: {status['message']}")
        print("PASS")
        return 0
    except (Failure, OSError, subprocess.TimeoutExpired) as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        if browser:
            browser.close()
        if server:
            server.shutdown()
        if keep:
            print(f"pictures kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
