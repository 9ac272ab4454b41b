#!/usr/bin/python3
"""Start-up under Xvfb of two builds of stepper, to see what the accessibility bridge's look
for a bus costs when there is none.

    bench/app/access_startup.py BEFORE_STEPPER AFTER_STEPPER [RUNS]

Runs the two programs in turn (RUNS times each, default 20) on one Xvfb, from the start to
their window being visible (polled with xdotool every 5 ms), without a session bus and again
in a D-Bus session without an accessibility bus (dbus-run-session), and prints the medians
and ranges in milliseconds. Not a test: the numbers go to docs/performance.md.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from startup import start_to_window  # noqa: E402


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip().splitlines()[3].strip(), file=sys.stderr)
        return 2
    builds = {"before": argv[1], "after": argv[2]}
    runs = int(argv[3]) if len(argv) == 4 else 20
    work = tempfile.mkdtemp(prefix="stepper-access-startup-")
    display_file = os.path.join(work, "display")
    with open(display_file, "w") as out:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=(3,), stderr=subprocess.DEVNULL,
                                preexec_fn=lambda: os.dup2(out.fileno(), 3))
    bus = None
    try:
        for _ in range(100):
            if os.path.getsize(display_file) > 0:
                break
            time.sleep(0.05)
        base = dict(os.environ, DISPLAY=":" + open(display_file).read().split()[0])
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
            base.pop(name, None)
        # A session bus of its own, with nobody on it: dbus-daemon prints its address.
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        with_bus = dict(base, DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().strip())
        results = {}
        for _ in range(runs):
            for label, env in (("no session bus", base), ("session bus, no a11y bus", with_bus)):
                for build, stepper in builds.items():
                    results.setdefault((label, build), []).append(start_to_window(stepper, env))
        for (label, build), values in results.items():
            print(f"{label}, {build}: median {statistics.median(values):.1f} ms "
                  f"(min {min(values):.1f}, max {max(values):.1f}, {len(values)} runs)")
    finally:
        if bus is not None:
            bus.terminate()
            bus.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
