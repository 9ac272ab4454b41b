#!/usr/bin/env python3
"""The program's page against its floor page, in a real Chromium window under Xvfb.

    bench/web/rate.py [--seconds N] [--runs M] [--settle S] [--without-put]
                      [--floor-size WxH] WEB_BUILD [WEB_BUILD ...]

Starts one Xvfb and serves each browser build (make web) with bench/web/floor.html beside its
stepper.html. Floor: a page that fills and puts a 510 x 382 picture on every animation frame.
Each run opens the floor page, then each build's stepper.html (the order turned round every
other run), each in a new headful Chromium with the browser tests' flags and a new profile;
once the page shows its first picture and S seconds more have passed (default 5: the new
browser's own start-up work goes on for a while), it reads the CPU time (user +
system, /proc/PID/stat) of all of that Chromium's processes over N seconds (default 10), and
Xvfb's beside it. It prints each page's CPU, its frames (puts) a second and what it put, the
ratio of each build's page to the floor of the same run, and at the end the medians of the
ratios over the M runs (default 5).

--without-put adds, for each build, its page with putImageData made a no-op: a wrong page
that shows nothing, the bound of what the program costs before its pictures reach the canvas.
--floor-size adds the floor page putting a picture of that size (531x575: the dialog's canvas).
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "e2e"))
import page_driver  # noqa: E402  (the browser tests' server and DevTools client)

TICK = os.sysconf("SC_CLK_TCK")
WITHOUT_PUT = ("<script>CanvasRenderingContext2D.prototype.putImageData = function () {};"
               "</script>\n")


def processes():
    """{pid: (parent pid, CPU seconds)} of every process."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stat:
                text = stat.read()
        except OSError:
            continue  # gone meanwhile
        fields = text[text.rindex(")") + 2:].split()
        found[int(name)] = (int(fields[1]), (int(fields[11]) + int(fields[12])) / TICK)
    return found


def cpu_of_tree(root):
    """{pid: CPU seconds} of root and all its descendants."""
    table = processes()
    children = {}
    for pid, (parent, _) in table.items():
        children.setdefault(parent, []).append(pid)
    tree, todo = {}, [root]
    while todo:
        pid = todo.pop()
        if pid in table:
            tree[pid] = table[pid][1]
            todo.extend(children.get(pid, []))
    return tree


def cpu_of(pid):
    return processes().get(pid, (0, 0.0))[1]


def start_xvfb(work):
    display_file = os.path.join(work, "display")
    with open(display_file, "w") as out:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=(3,), stderr=subprocess.DEVNULL,
                                preexec_fn=lambda: os.dup2(out.fileno(), 3))
    deadline = time.monotonic() + 10
    while os.path.getsize(display_file) == 0:
        if time.monotonic() > deadline or xvfb.poll() is not None:
            raise page_driver.Failure("Xvfb did not start")
        time.sleep(0.05)
    os.environ["DISPLAY"] = ":" + open(display_file).read().split()[0]
    os.environ.pop("WAYLAND_DISPLAY", None)
    return xvfb


def site(web_build, folder):
    """A folder to serve: the build's page and module, the floor page, the page without puts."""
    os.makedirs(folder)
    for name in ("stepper.html", "stepper.js", "stepper.wasm", "stepper.data"):
        path = os.path.join(os.path.abspath(web_build), name)
        if not os.path.exists(path):
            raise page_driver.Failure(f"{web_build} holds no {name} (make web builds it)")
        os.symlink(path, os.path.join(folder, name))
    os.symlink(os.path.join(here, "floor.html"), os.path.join(folder, "floor.html"))
    page = open(os.path.join(web_build, "stepper.html")).read()
    at = page.index('<script src="stepper.js">')
    with open(os.path.join(folder, "noput.html"), "w") as out:
        out.write(page[:at] + WITHOUT_PUT + page[at:])
    return page_driver.serve(folder)


# What each page says once it shows pictures, and how many it has put.
READY = {"floor.html": "window.floorFrames > 0",
         "stepper.html": "(window.stepperStatus || {}).state === 'running'",
         "noput.html": "(window.stepperStatus || {}).state === 'running'"}
PUTS = {"floor.html": "JSON.stringify({presents: window.floorFrames, rects: window.floorFrames,"
                      " pixels: window.floorFrames * document.getElementById('floor').width *"
                      " document.getElementById('floor').height})",
        "stepper.html": "JSON.stringify(window.stepperPuts)",
        "noput.html": "JSON.stringify(window.stepperPuts)"}


def measure(url, page, seconds, settle, xvfb, work):
    """CPU seconds a second of the browser and of Xvfb, and the page's puts a second."""
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    browser = page_driver.DevTools(page_driver.find_chromium(), profile, headless=False,
                                   extra=["--window-position=0,0", "--window-size=1280,980",
                                          "--disable-features=Translate"])
    try:
        first = next(t for t in browser.call("Target.getTargets", session=False)["targetInfos"]
                     if t["type"] == "page")
        browser.session = browser.call("Target.attachToTarget",
                                       {"targetId": first["targetId"], "flatten": True},
                                       session=False)["sessionId"]
        browser.call("Page.navigate", {"url": url})
        if not page_driver.wait_for(lambda: browser.evaluate(READY[page]), 60):
            raise page_driver.Failure(f"{url} showed no picture within 60 s")
        time.sleep(settle)
        puts0 = json.loads(browser.evaluate(PUTS[page]) or "null")
        before, xvfb_before, began = cpu_of_tree(browser.process.pid), cpu_of(xvfb.pid), \
            time.monotonic()
        time.sleep(seconds)
        after, xvfb_after, ended = cpu_of_tree(browser.process.pid), cpu_of(xvfb.pid), \
            time.monotonic()
        puts1 = json.loads(browser.evaluate(PUTS[page]) or "null")
        span = ended - began
        gone = [pid for pid in before if pid not in after]
        if gone:
            print(f"  ({len(gone)} of Chromium's processes ended meanwhile, not counted)")
        used = sum(cpu - before.get(pid, 0.0) for pid, cpu in after.items())
        rates = None
        if puts0 and puts1:
            presents = puts1["presents"] - puts0["presents"]
            rates = (presents / span, (puts1["rects"] - puts0["rects"]) / max(presents, 1),
                     (puts1["pixels"] - puts0["pixels"]) / max(presents, 1))
        return used / span, (xvfb_after - xvfb_before) / span, rates
    finally:
        browser.close()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=5)
    parser.add_argument("--without-put", action="store_true")
    parser.add_argument("--floor-size", metavar="WxH")
    parser.add_argument("builds", nargs="+")
    options = parser.parse_args(argv[1:])
    if options.seconds <= 0 or options.runs <= 0 or options.settle < 0:
        parser.error("--seconds and --runs must be positive, --settle not negative")
    if options.floor_size and not re.fullmatch(r"[1-9]\d{0,3}x[1-9]\d{0,3}", options.floor_size):
        parser.error("--floor-size must be WIDTHxHEIGHT, e.g. 531x575")
    if not shutil.which("Xvfb"):
        parser.error("Xvfb is not installed")
    work = tempfile.mkdtemp(prefix="stepper-rate-")
    xvfb = None
    servers = []
    try:
        xvfb = start_xvfb(work)
        pages = []  # (name, url)
        for i, build in enumerate(options.builds):
            server = site(build, os.path.join(work, f"site{i}"))
            servers.append(server)
            base = f"http://127.0.0.1:{server.server_address[1]}/"
            if i == 0:
                pages.append(("floor", base + "floor.html", "floor.html"))
                if options.floor_size:
                    pages.append((f"floor at {options.floor_size}",
                                  f"{base}floor.html?size={options.floor_size}", "floor.html"))
            pages.append((build, base + "stepper.html?lang=de", "stepper.html"))
            if options.without_put:
                pages.append((build + " without puts", base + "noput.html?lang=de",
                              "noput.html"))
        ratios = {name: [] for name, _, _ in pages[1:]}
        for run in range(1, options.runs + 1):
            order = pages if run % 2 else pages[::-1]
            load = open("/proc/loadavg").read().split()[0]
            measured = {}
            for name, url, page in order:
                measured[name] = measure(url, page, options.seconds, options.settle, xvfb, work)
            floor = measured["floor"][0]
            print(f"run {run} (load average {load}):")
            for name, _, _ in pages:
                cpu, x, rates = measured[name]
                line = f"  {name}: {cpu * 100:.1f} % of one core, Xvfb {x * 100:.1f} %"
                if rates:
                    line += (f", {rates[0]:.1f} puts a second, {rates[1]:.1f} rectangles and "
                             f"{rates[2]:.0f} pixels a put")
                if name != "floor":
                    ratios[name].append(cpu / floor)
                    line += f"; against the floor {cpu / floor:.2f}"
                print(line, flush=True)
        for name, values in ratios.items():
            print(f"median of {options.runs} runs, {name} / floor: "
                  f"{statistics.median(values):.2f} ({min(values):.2f} to {max(values):.2f})")
        return 0
    except page_driver.Failure as error:
        print(f"rate.py: {error}", file=sys.stderr)
        return 1
    finally:
        for server in servers:
            server.shutdown()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
