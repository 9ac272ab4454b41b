"""What the browser tests share: serving the build folder, finding Chromium, and the DevTools
protocol over the pipe pair Chromium reads on fd 3 and writes on fd 4."""
import functools
import http.server
import json
import os
import shutil
import subprocess
import threading
import time


class Failure(Exception):
    pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise Failure("chromium is not installed (scripts/install-deps.sh installs it)")


class DevTools:
    """The DevTools protocol over the pipe pair Chromium reads on fd 3 and writes on fd 4."""

    def __init__(self, chromium, profile, headless=True, extra=()):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [chromium, *(["--headless"] if headless else []), "--disable-gpu",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic",
                f"--user-data-dir={profile}", *extra, "--remote-debugging-pipe", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root without it

        def give_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=give_pipes,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def call(self, method, params=None, session=True, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self.read(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})

    def read(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise Failure("Chromium did not answer in time")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise Failure("Chromium closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except (Failure, OSError):
            pass
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)


def wait_for_report(browser, wanted, seconds, search=None):
    """The page's report once it is one of `wanted`; any other final report fails. With
    `search`, reports of a page with another query (one still going away) are not looked at."""
    query = json.dumps(search)
    status = {}
    deadline = time.monotonic() + seconds
    while status.get("state") not in wanted:
        if status.get("state") in ("stopped", "error", "ended"):
            raise Failure(f"the module reported {status}, not {' or '.join(wanted)}")
        if time.monotonic() > deadline:
            raise Failure(f"no {' or '.join(wanted)} report within {seconds} s; last: {status}")
        time.sleep(0.05)
        status = json.loads(browser.evaluate(
            f"JSON.stringify({query} === null || location.search === {query} ? "
            "(window.stepperStatus || {}) : {})"))
    return status


def wait_for(condition, seconds=5):
    """Whether `condition()` comes true within `seconds`, asked every 0.1 s."""
    for _ in range(round(seconds * 10)):
        time.sleep(0.1)
        if condition():
            return True
    return condition()
