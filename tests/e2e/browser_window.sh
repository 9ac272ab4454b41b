#!/usr/bin/env bash
# The browser build in a real Chromium window on our own X server, typed into with xdotool.
#   browser_window.sh STEPPER SHOTCHECK WEB_BUILD STEPPER_TRACE
# browser_window.py says what it checks. Exit 0: passed; 77: skipped (a tool is missing); else
# failed.
. "$(dirname "$0")/harness.sh"
web_build=${3:?usage: browser_window.sh STEPPER SHOTCHECK WEB_BUILD STEPPER_TRACE}
trace=${4:?usage: browser_window.sh STEPPER SHOTCHECK WEB_BUILD STEPPER_TRACE}
command -v chromium >/dev/null || { echo "SKIP: chromium is not installed"; exit 77; }

start_server
python3 "$e2e_here/browser_window.py" "$web_build" "$e2e_stepper" "$trace" "$e2e_shotcheck" \
    "$work" || fail "the browser window test failed"
