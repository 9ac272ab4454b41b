#!/usr/bin/env python3
"""The browser build in a real Chromium window under Xvfb, typed into with xdotool.

    browser_window.py WEB_BUILD STEPPER STEPPER_TRACE SHOTCHECK WORK

Run by browser_window.sh, which starts the X server (DISPLAY) and gives WORK. Real key presses
reach the browser's own shortcuts unless the page takes them, so this test sees what a user
sees:
  - F1, Ctrl+S and Ctrl+P do only the program's action: no new tab and no other browser window
    (DevTools' target list, xdotool's window list), the page itself never printed;
  - Ctrl+S leaves one zip in the download folder (set over DevTools) with the PNG, equal to the
    desktop's drawing after the same ticks, the WMF, which libwmf reads, and the PDF, an A4
    page; Ctrl+P opens the browser's print dialog on the PDF;
  - after Escape only the end message shows, in the page's language;
  - while the motor runs, only changed rectangles are put, well under the canvas a frame;
    after P, + (zoom) and "." the canvas equals a whole put of the same picture;
  - with V the chart window is drawn beside the dialog while the motor moves on;
  - a window of 420 x 400 scrolls to every corner of the dialog;
  - ?period=3&strength=1&chart=1 shows the readout of period 3 and strength 1, the same as
    stepper-trace's; ?period=99 shows one line and starts with the defaults;
  - with ?lang=de, ?lang=en and ?lang=fr (German) the page's title, the canvas's label, the key list's heading,
    the line of a bad link value and the message of a bad tick count are in that language;
  - a key the program does not handle (F5) is left to the browser.
Exit status 0: passed, 1: failed.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import time
import zipfile

from page_driver import DevTools, Failure, find_chromium, serve, wait_for, wait_for_report

TICKS = 1000
CONVERT = "/usr/bin/convert"
COMPARE = "/usr/bin/compare"
DIALOG = (531, 575)        # the dialog at 96 dpi
DRAWING = (510, 382, 11, 5)  # the display control in it: width, height, left, top
CHART = (640, 420)         # the chart window
GAP = 8                    # between the dialog and the chart window on the canvas


def run(command, what, timeout=60):
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
    if done.returncode != 0:
        raise Failure(f"{what}: {(done.stdout + done.stderr).strip()}")
    return done.stdout.strip()


def xdotool(*args):
    return run(["xdotool", *args], f"xdotool {' '.join(args)}", timeout=30)


def differing(a, b):
    """How many pixels of two pictures of one size differ."""
    done = subprocess.run([COMPARE, "-metric", "AE", a, b, "null:"], capture_output=True,
                          text=True, timeout=60)
    if done.returncode not in (0, 1):
        raise Failure(f"compare {a} {b}: {done.stderr.strip()}")
    return int(float(done.stderr.split()[0]))


def crop(path, width, height, left, top, out):
    run([CONVERT, path, "-crop", f"{width}x{height}+{left}+{top}", "+repage", out], "convert")
    return out


def downloaded(downloads, prefix, work):
    """The stem of the one new zip named PREFIX-YYYYMMDD-HHMMSS.zip in the download folder once
    it is complete, its three files (.png, .wmf, .pdf) unpacked into WORK/saved."""
    def archive():
        names = [n for n in os.listdir(downloads) if n.startswith(prefix) and n.endswith(".zip")]
        busy = any(n.endswith(".crdownload") for n in os.listdir(downloads))
        return os.path.join(downloads, names[0]) if len(names) == 1 and not busy else None
    if not wait_for(lambda: archive() is not None, 20):
        raise Failure(f"no {prefix}….zip in the download folder: {os.listdir(downloads)}")
    path = archive()
    stem = os.path.basename(path)[:-4]
    if len(stem) != len(prefix) + 15:
        raise Failure(f"the download is called {os.path.basename(path)}")
    with zipfile.ZipFile(path) as z:
        if z.testzip() is not None:
            raise Failure(f"{path}: a damaged member")
        names = sorted(z.namelist())
        wanted = sorted(stem + ext for ext in (".png", ".wmf", ".pdf"))
        if names != wanted:
            raise Failure(f"the zip holds {names}, not {wanted}")
        z.extractall(os.path.join(work, "saved"))
    return stem


class Page:
    def __init__(self, browser, work, shotcheck, pid):
        self.browser = browser
        self.work = work
        self.shotcheck = shotcheck
        self.pid = pid
        self.window = None

    def evaluate(self, expression):
        return self.browser.evaluate(expression)

    def canvas(self):
        return json.loads(self.evaluate(
            "(() => { const c = document.getElementById('stepper');"
            " const r = c.getBoundingClientRect();"
            " return JSON.stringify({x: r.x + scrollX, y: r.y + scrollY, width: c.width,"
            " height: c.height}); })()"))

    def shot(self, name):
        box = self.canvas()
        data = self.browser.call("Page.captureScreenshot", {
            "format": "png",
            "clip": {"x": box["x"], "y": box["y"], "width": box["width"],
                     "height": box["height"], "scale": 1}})
        path = os.path.join(self.work, name + ".png")
        with open(path, "wb") as out:
            out.write(base64.b64decode(data["data"]))
        return path

    def dialog_shot(self, name):
        return crop(self.shot(name + "-canvas"), *DIALOG, 0, 0,
                    os.path.join(self.work, name + ".png"))

    def shot_until(self, name, check, what, seconds=20):
        """Picture `name` of the dialog once "shotcheck *check(picture)" holds."""
        deadline = time.monotonic() + seconds
        while True:
            path = self.dialog_shot(name)
            done = subprocess.run([self.shotcheck, *check(path)], capture_output=True, text=True)
            if done.returncode == 0:
                return path
            if time.monotonic() > deadline:
                raise Failure(f"{what}: {done.stdout.strip()}")
            time.sleep(0.1)

    def find_window(self):
        # The browser's window is titled after the page.
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                   "Schrittmotor Simulation"], capture_output=True, text=True)
            if done.returncode == 0 and done.stdout.split():
                self.window = done.stdout.split()[0]
                return
            time.sleep(0.1)
        raise Failure("no browser window titled \"Schrittmotor Simulation\" appeared")

    def click(self, x, y):
        """A click at canvas pixel (x, y), at its place on the screen."""
        at = json.loads(self.evaluate(
            "(() => { const r = document.getElementById('stepper').getBoundingClientRect();"
            " return JSON.stringify([Math.round(screenX + (outerWidth - innerWidth) / 2 + r.x),"
            " Math.round(screenY + outerHeight - innerHeight + r.y)]); })()"))
        xdotool("mousemove", "--sync", str(at[0] + x), str(at[1] + y))
        xdotool("click", "1")

    def click_drawing(self):
        """A click into the middle of the motor's drawing (mouse mode 0: it only focuses)."""
        self.click(DRAWING[2] + DRAWING[0] // 2, DRAWING[3] + DRAWING[1] // 2)

    def puts(self):
        """What reached the canvas so far: presents, whole puts, rectangles, their pixels."""
        return json.loads(self.evaluate("JSON.stringify(window.stepperPuts || {presents: 0,"
                                        " whole: 0, rects: 0, pixels: 0})"))

    def settled(self, seconds=20):
        """The counts once nothing has reached the canvas for half a second."""
        seen = [self.puts()]

        def still():
            now = self.puts()
            same = now == seen[-1]
            seen.append(now)
            return same and len(seen) >= 6 and all(p == now for p in seen[-6:])
        if not wait_for(still, seconds):
            raise Failure(f"the canvas kept changing: {seen[-1]}")
        return seen[-1]

    def keys(self, *combination):
        """Presses the keys in order and releases them the other way round, each explicitly,
        once the browser's window has the keyboard focus (as the harness's `keys` does): a
        release that xdotool sends synthetically (after a focus change) would leave the key
        held in the X server."""
        xdotool("windowfocus", "--sync", self.window)
        if not wait_for(lambda: subprocess.run(["xdotool", "getwindowfocus"], capture_output=True,
                                               text=True).stdout.strip() == self.window, 20):
            raise Failure(f"the browser's window {self.window} did not get the keyboard focus")
        for key in combination:
            xdotool("keydown", key)
        for key in reversed(combination):
            xdotool("keyup", key)

    def targets(self):
        infos = self.browser.call("Target.getTargets", session=False)["targetInfos"]
        return [(t["type"], t["url"]) for t in infos]

    def tabs(self):
        return sorted(url for kind, url in self.targets()
                      if kind == "page" and not url.startswith("chrome://print"))

    def x_windows(self):
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                              capture_output=True, text=True)
        return sorted(done.stdout.split())

    def navigate(self, query, lang="de"):
        """Loads the page with `query` in `lang`, German unless told (whatever the browser's
        language); the address's search part, for wait_for_report."""
        search = (query + "&" if query else "?") + "lang=" + lang
        self.browser.call("Page.navigate", {"url": self.base + search})
        return search


def main(argv):
    if len(argv) != 6:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    web_build, stepper, trace, shotcheck, work = argv[1:6]
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads, exist_ok=True)
    browser = None
    server = None
    try:
        if not os.path.exists(os.path.join(web_build, "stepper.wasm")):
            raise Failure(f"{web_build} holds no browser build (make web builds it)")
        for tool in ("xdotool", "wmf2svg", "pdfinfo", CONVERT, COMPARE):
            if not shutil.which(tool):
                raise Failure(f"{tool} is not installed (scripts/install-deps.sh installs it)")
        desktop = os.path.join(work, "desktop.png")
        run([stepper, "--headless", "--ticks", str(TICKS), "--screenshot", desktop],
            "the desktop program")

        server = serve(web_build)
        browser = DevTools(find_chromium(), os.path.join(work, "profile"), headless=False,
                           extra=["--window-position=0,0", "--window-size=1280,980",
                                  "--disable-features=Translate"])
        page = Page(browser, work, shotcheck, browser.process.pid)
        page.base = f"http://127.0.0.1:{server.server_address[1]}/stepper.html"
        first = next(t for t in browser.call("Target.getTargets", session=False)["targetInfos"]
                     if t["type"] == "page")
        page.target = first["targetId"]
        browser.session = browser.call("Target.attachToTarget",
                                       {"targetId": first["targetId"], "flatten": True},
                                       session=False)["sessionId"]
        browser.call("Browser.setDownloadBehavior",
                     {"behavior": "allow", "downloadPath": downloads}, session=False)
        browser.call("Page.enable")
        page.navigate(f"?ticks={TICKS}")
        status = wait_for_report(browser, ("stopped",), 60)
        print(f"ok: stopped after {status.get('ticks')} ticks")
        page.find_window()
        # What the page's own print would announce; the print frame's does not come here.
        page.evaluate("window.mainPrints = 0;"
                      " addEventListener('beforeprint', () => ++window.mainPrints); 0")
        tabs = page.tabs()
        windows = page.x_windows()
        page.click_drawing()
        if not wait_for(lambda: page.evaluate(
                "document.hasFocus() && document.activeElement === "
                "document.getElementById('stepper')")):
            raise Failure("the canvas does not have the keyboard in the focused window: " +
                          page.evaluate("JSON.stringify([document.hasFocus(),"
                                        " String(document.activeElement)])"))
        still = page.dialog_shot("still")

        # F1: the help box over the dialog.
        page.keys("F1")
        page.shot_until("help", lambda p: ["changed", still, p, "graphic"], "no help box after F1")
        if page.tabs() != tabs:
            raise Failure(f"F1 opened a tab: {page.tabs()}")
        page.keys("Return")
        page.shot_until("nohelp", lambda p: ["same", still, p, "graphic"],
                        "the help box did not close")
        print("ok: F1 showed the help box, Enter closed it")

        # Ctrl+S: one zip with the three files.
        page.keys("ctrl", "s")
        stem = downloaded(downloads, "schrittmotor-", work)
        saved = os.path.join(work, "saved", stem)
        drawing = crop(desktop, *DRAWING, os.path.join(work, "desktop-drawing.png"))
        if differing(saved + ".png", drawing) != 0:
            raise Failure("the saved PNG differs from the desktop's drawing after the same ticks")
        run(["wmf2svg", "-o", os.path.join(work, "saved.svg"), saved + ".wmf"], "wmf2svg")
        info = run(["pdfinfo", saved + ".pdf"], "pdfinfo")
        if "(A4)" not in info:
            raise Failure(f"the PDF is not an A4 page: {info}")
        print(f"ok: Ctrl+S downloaded {stem}.zip: the PNG, the WMF and the PDF")
        page.keys("Return")
        page.shot_until("nosaved", lambda p: ["same", still, p, "graphic"],
                        "the message box of Ctrl+S did not close")

        # Ctrl+P: the browser's print dialog, on the PDF in the print frame.
        page.keys("ctrl", "p")
        if not wait_for(lambda: any(url.startswith("chrome://print") for _, url in page.targets()),
                        20):
            raise Failure(f"Ctrl+P opened no print dialog: {page.targets()}")
        frame = page.evaluate("(document.getElementById('stepper-print') || {}).src || ''")
        if not frame.startswith("blob:"):
            raise Failure(f"no print frame with the PDF: {frame!r}")
        if page.evaluate("window.mainPrints") != 0:
            raise Failure("the web page itself was printed")
        print("ok: Ctrl+P opened the print dialog on the drawing's PDF, not on the page")
        # Escape cancels the print dialog, which has the keyboard while it is open.
        page.keys("Escape")
        if not wait_for(lambda: not any(url.startswith("chrome://print")
                                        for _, url in page.targets()), 20):
            raise Failure("the print dialog did not close")
        page.keys("Return")
        page.shot_until("noprinted", lambda p: ["same", still, p, "graphic"],
                        "the message box of Ctrl+P did not close")

        if page.tabs() != tabs:
            raise Failure(f"the keys opened tabs: {page.tabs()} (before: {tabs})")
        if page.x_windows() != windows:
            raise Failure(f"the keys opened browser windows: {page.x_windows()} "
                          f"(before: {windows})")
        print("ok: no new tab, no other browser window (no help tab, no save dialog)")

        # Escape ends the program: only the end message is left.
        page.keys("Escape")
        wait_for_report(browser, ("ended",), 20)
        shown = json.loads(page.evaluate(
            "JSON.stringify(['stepper', 'keys', 'message'].map(id =>"
            " getComputedStyle(document.getElementById(id)).display !== 'none'))"))
        if shown != [False, False, True]:
            raise Failure(f"after Escape canvas, key list, end message shown: {shown}")
        said = page.evaluate("document.getElementById('message').textContent")
        if said != "Das Programm ist beendet.":
            raise Failure(f"after Escape the page says {said!r}")
        print("ok: after Escape only the end message shows")

        # While the motor runs only the changed rectangles reach the canvas; after many ticks,
        # P (pause), + (zoom in) and "." (one tick on), the canvas equals what a whole put
        # shows (the help box's F1 and Enter put all of it, twice).
        wait_for_report(browser, ("running",), 60, page.navigate(""))
        start = page.puts()
        if not wait_for(lambda: page.puts()["presents"] >= start["presents"] + 120, 30):
            raise Failure(f"the running motor put no 120 pictures: {page.puts()}")
        running = page.puts()
        presents = running["presents"] - start["presents"]
        per_put = (running["pixels"] - start["pixels"]) / presents
        area = DIALOG[0] * DIALOG[1]
        if running["whole"] != start["whole"] or not per_put < area / 2:
            raise Failure(f"while the motor runs the canvas gets whole puts or {per_put:.0f} "
                          f"pixels a put (the canvas has {area}): {start} then {running}")
        print(f"ok: running, {per_put:.0f} of the canvas's {area} pixels a put, in "
              f"{(running['rects'] - start['rects']) / presents:.1f} rectangles")
        page.keys("p")
        paused = page.settled()
        before = page.shot("paused")

        def put_again(after, what):
            """The counts once a new picture reached the canvas and the canvas settled."""
            if not wait_for(lambda: page.puts()["presents"] > after["presents"], 20):
                raise Failure(f"{what}: no new picture reached the canvas")
            return page.settled()
        page.keys("plus")
        zoomed = put_again(paused, "+ (zoom in)")
        after_zoom = page.shot("zoomed")
        page.keys("period")
        ticked = put_again(zoomed, "\".\" while paused")
        after_tick = page.shot("ticked")
        if differing(before, after_zoom) == 0 or differing(after_zoom, after_tick) == 0:
            raise Failure("+ or \".\" did not change the picture")
        if ticked["whole"] != running["whole"]:
            raise Failure(f"the zoom or the tick was put whole: {running} then {ticked}")
        page.keys("F1")
        if not wait_for(lambda: page.puts()["whole"] == ticked["whole"] + 1, 20):
            raise Failure(f"the help box was not put whole: {page.puts()}")
        page.keys("Return")
        if not wait_for(lambda: page.puts()["whole"] == ticked["whole"] + 2, 20):
            raise Failure(f"the closed help box was not put whole: {page.puts()}")
        page.settled()
        wrong = differing(after_tick, page.shot("whole"))
        if wrong != 0:
            raise Failure(f"{wrong} pixels of the canvas differ from a whole put of it")
        print("ok: after many ticks, a zoom and a tick the canvas equals a whole put")

        # V: both windows at once, the motor moving on beside the charts.
        wait_for_report(browser, ("running",), 60, page.navigate(""))
        xdotool("windowfocus", "--sync", page.window)
        page.keys("v")
        if not wait_for(lambda: page.canvas()["width"] == DIALOG[0] + GAP + CHART[0], 20):
            raise Failure(f"V did not put the chart window beside the dialog: {page.canvas()}")
        both1 = page.shot("both1")

        def moved():
            both2 = page.shot("both2")
            dialog_moved = subprocess.run(
                [shotcheck, "changed", crop(both1, *DIALOG, 0, 0, os.path.join(work, "d1.png")),
                 crop(both2, *DIALOG, 0, 0, os.path.join(work, "d2.png")), "graphic"],
                capture_output=True).returncode == 0
            left = DIALOG[0] + GAP
            return dialog_moved and differing(
                crop(both1, *CHART, left, 0, os.path.join(work, "c1.png")),
                crop(both2, *CHART, left, 0, os.path.join(work, "c2.png"))) > 0
        if not wait_for(moved, 20):
            raise Failure("with the chart window open the motor or the charts stood still")
        print("ok: V: the chart window beside the dialog, both moving")

        # A click gives the chart window the keyboard; its Ctrl+S downloads the charts.
        page.click(DIALOG[0] + GAP + CHART[0] // 2, CHART[1] // 2)
        page.keys("ctrl", "s")
        chart_stem = downloaded(downloads, "verlauf-", work)
        info = run(["pdfinfo", os.path.join(work, "saved", chart_stem + ".pdf")], "pdfinfo")
        if "(A4)" not in info:
            raise Failure(f"the chart window's PDF is not an A4 page: {info}")
        page.keys("Return")
        print(f"ok: in the chart window Ctrl+S downloaded {chart_stem}.zip")

        # A small window: the page scrolls to every corner of the dialog.
        window = browser.call("Browser.getWindowForTarget", {"targetId": page.target},
                              session=False)["windowId"]
        browser.call("Browser.setWindowBounds",
                     {"windowId": window, "bounds": {"width": 420, "height": 400}}, session=False)
        page.keys("v")
        if not wait_for(lambda: page.canvas()["width"] == DIALOG[0], 20):
            raise Failure("the second V did not close the chart window")
        # Scrolled so that the top-left corner, then the bottom-right one, lies at the view's
        # corner: the page must get there exactly (a scroll is cut at what can be reached).
        corners = json.loads(page.evaluate("""(() => {
            const c = document.getElementById('stepper');
            const e = document.documentElement;
            const at = c.getBoundingClientRect();
            const left = at.left + scrollX, top = at.top + scrollY;
            scrollTo(left, top);
            const a = c.getBoundingClientRect();
            scrollTo(left + c.width - e.clientWidth, top + c.height - e.clientHeight);
            const b = c.getBoundingClientRect();
            scrollTo(0, 0);
            return JSON.stringify({view: [e.clientWidth, e.clientHeight],
                                   topLeft: [a.left, a.top],
                                   bottomRight: [b.right - e.clientWidth,
                                                 b.bottom - e.clientHeight]});
        })()"""))
        view = corners["view"]
        if not (view[0] < DIALOG[0] and view[1] < DIALOG[1]):
            raise Failure(f"the window did not become smaller than the dialog: {corners}")
        if max(abs(v) for v in corners["topLeft"] + corners["bottomRight"]) > 1:
            raise Failure(f"the dialog cannot be scrolled to every corner: {corners}")
        print(f"ok: in a window of {view[0]} x {view[1]} the page scrolls to every corner of "
              "the dialog")
        browser.call("Browser.setWindowBounds",
                     {"windowId": window, "bounds": {"width": 1280, "height": 980}},
                     session=False)

        # A link with a setup: the readout of period 3 and strength 1, as stepper-trace's.
        query = f"?ticks={TICKS}&period=3&strength=1&chart=1"
        wait_for_report(browser, ("stopped",), 60, page.navigate(query))
        if page.canvas()["width"] != DIALOG[0] + GAP + CHART[0]:
            raise Failure(f"chart=1 did not open the chart window: {page.canvas()}")
        expected = os.path.join(work, "trace-chart.png")
        run([trace, "--ticks", str(TICKS), "--period", "3", "--strength", "1", "--chart",
             expected, "--size", f"{CHART[0]}x{CHART[1]}"], "stepper-trace", timeout=120)
        readout = (CHART[0], 18)
        shown_readout = crop(page.shot("setup"), *readout, DIALOG[0] + GAP, 0,
                             os.path.join(work, "setup-readout.png"))
        trace_readout = crop(expected, *readout, 0, 0, os.path.join(work, "trace-readout.png"))
        if differing(shown_readout, trace_readout) != 0:
            raise Failure("the readout of ?period=3&strength=1 differs from stepper-trace's")
        print("ok: ?period=3&strength=1&chart=1: the readout of period 3 and strength 1")

        # The page in each language: its title, the canvas's label and the key list's heading;
        # a bad tick count refused with its message; a bad link value as one line while the
        # dialog starts with the defaults. Every text the page's own, in the page's language.
        german = ("de", "Schrittmotor Simulation", "Tasten",
                  "stepper: --ticks N: bekam 'abc'; N muss eine ganze Zahl von 1 bis 10000000 "
                  "sein",
                  "Link: period: bekam '99'; period muss eine ganze Zahl von 3 bis 50 sein. Die "
                  "Simulation beginnt mit den Voreinstellungen.")
        english = ("en", "Stepper Motor Simulation", "Keys",
                   "stepper: --ticks N: got 'abc'; N must be an integer from 1 to 10000000",
                   "Link: period: got '99'; period must be an integer from 3 to 50. The "
                   "simulation starts with the defaults.")
        # A language without a catalogue leaves all of it German, as the dialog.
        for lang, (shown_lang, title, keys, ticks_message, link_line) in (
                ("fr", german), ("de", german), ("en", english)):
            wait_for_report(browser, ("error",), 30, page.navigate("?ticks=abc", lang))
            said = page.evaluate("document.getElementById('message').textContent")
            if said != ticks_message:
                raise Failure(f"?ticks=abc&lang={lang}: the page says {said!r}")
            bad = page.navigate("?period=99", lang)
            wait_for_report(browser, ("running",), 60, bad)
            shown = json.loads(page.evaluate(
                "JSON.stringify([document.documentElement.lang, document.title,"
                " document.getElementById('stepper').getAttribute('aria-label'),"
                " document.querySelector('#keys summary').textContent,"
                " (e => e.hidden ? '' : e.textContent)(document.getElementById('link-error'))])"))
            if shown != [shown_lang, title, title, keys, link_line]:
                raise Failure(f"?period=99&lang={lang}: the page shows {shown}")
            print(f"ok: ?lang={lang}: {title!r}, {keys!r}, {ticks_message!r}, {link_line!r}")
        # A key the program does not handle is the browser's: F5 loads the page again.
        page.evaluate("window.beforeReload = 1; 0")
        page.click_drawing()
        page.keys("F5")
        if not wait_for(lambda: page.evaluate("window.beforeReload") is None, 20):
            raise Failure("F5 did not reach the browser")
        wait_for_report(browser, ("running",), 60, bad)
        print("ok: F5 is left to the browser: it loaded the page again")
        print("PASS")
        return 0
    except (Failure, OSError, subprocess.TimeoutExpired, StopIteration, KeyError,
            zipfile.BadZipFile) as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        if browser:
            browser.close()
        if server:
            server.shutdown()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
