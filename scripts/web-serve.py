#!/usr/bin/env python3
"""Serves the browser build on localhost: web-serve.py [FOLDER] [PORT] (build-web, 8000).

Python's own server, with the type browsers need to compile WebAssembly while it loads.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }


def main() -> int:
    folder = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    try:
        port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    except ValueError:
        print(f"web-serve: the port must be a number, not {sys.argv[2]!r}", file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        print(f"web-serve: cannot listen on 127.0.0.1:{port}: {error.strerror}", file=sys.stderr)
        return 1
    print(f"web-serve: http://127.0.0.1:{port}/stepper.html (Ctrl+C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
