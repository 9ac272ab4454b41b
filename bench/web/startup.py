#!/usr/bin/env python3
"""Start-up of the program in the browser and on the desktop, median of several runs.

    bench/web/startup.py WEB_BUILD DESKTOP_BUILD [RUNS]   (RUNS: 5)

Browser: headless Chromium loads stepper.html from a local server; the module reports the
page's clock at its first picture (performance.now(), from the start of the page's load),
each run in a new profile, so nothing is cached. Desktop: the time from starting
`stepper --headless --ticks 1 --screenshot` to its exit (the first picture and its PNG), and
under Xvfb the time from starting `stepper` until its window is visible (xdotool).
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))
import browser_e2e  # noqa: E402  (the test's server and DevTools client)


def browser_first_frame(web_build, work):
    server = browser_e2e.serve(web_build)
    browser = browser_e2e.DevTools(browser_e2e.find_chromium(), os.path.join(work, "profile"))
    try:
        target = browser.call("Target.createTarget", {"url": "about:blank"}, session=False)
        browser.session = browser.call("Target.attachToTarget",
                                       {"targetId": target["targetId"], "flatten": True},
                                       session=False)["sessionId"]
        browser.call("Page.navigate",
                     {"url": f"http://127.0.0.1:{server.server_address[1]}/stepper.html"})
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            ms = browser.evaluate("window.stepperStatus && window.stepperStatus.firstFrameMs")
            if ms is not None:
                return float(ms)
            time.sleep(0.02)
        raise browser_e2e.Failure("no first frame within 30 s")
    finally:
        browser.close()
        server.shutdown()


def desktop_headless(stepper, work):
    start = time.monotonic()
    subprocess.run([stepper, "--headless", "--ticks", "1", "--screenshot",
                    os.path.join(work, "shot.png")], check=True, capture_output=True)
    return (time.monotonic() - start) * 1000


def start_to_window(stepper, env):
    """Milliseconds from starting stepper to its window being visible on env's DISPLAY."""
    start = time.monotonic()
    program = subprocess.Popen([stepper], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    # xdotool's own --sync looks only every half second.
    deadline = start + 10
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(program.pid)], env=env, capture_output=True)
        if found.returncode == 0 and found.stdout.strip():
            break
        time.sleep(0.005)
    ms = (time.monotonic() - start) * 1000
    program.terminate()
    program.wait()
    return ms


def desktop_xvfb(stepper, work):
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        return None
    display_file = os.path.join(work, "display")
    with open(display_file, "w") as out:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=(3,), stderr=subprocess.DEVNULL,
                                preexec_fn=lambda: os.dup2(out.fileno(), 3))
    try:
        for _ in range(100):
            if os.path.getsize(display_file) > 0:
                break
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=":" + open(display_file).read().split()[0])
        env.pop("WAYLAND_DISPLAY", None)
        return start_to_window(stepper, env)
    finally:
        xvfb.terminate()
        xvfb.wait()


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    web_build, desktop_build = argv[1], argv[2]
    runs = int(argv[3]) if len(argv) == 4 else 5
    stepper = os.path.join(desktop_build, "app", "stepper")
    results = {"browser, load to first frame": [], "desktop headless, start to first picture":
               [], "desktop under Xvfb, start to visible window": []}
    for _ in range(runs):
        work = tempfile.mkdtemp(prefix="stepper-startup-")
        try:
            results["browser, load to first frame"].append(browser_first_frame(web_build, work))
            results["desktop headless, start to first picture"].append(
                desktop_headless(stepper, work))
            xvfb = desktop_xvfb(stepper, work)
            if xvfb is not None:
                results["desktop under Xvfb, start to visible window"].append(xvfb)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    for what, values in results.items():
        if values:
            print(f"{what}: median {statistics.median(values):.0f} ms "
                  f"(min {min(values):.0f}, max {max(values):.0f}, {len(values)} runs)")
    for name in ("stepper.wasm", "stepper.js", "stepper.data"):
        path = os.path.join(web_build, name)
        print(f"{name}: {os.path.getsize(path)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
