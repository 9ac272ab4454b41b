#!/usr/bin/env bash
# What `make run` starts: the stepper dialog in a window when there is a display; without
# one, the same dialog headless for one second of virtual time, written as a screenshot.
set -euo pipefail
build=${1:-build}
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    exec "$build/app/stepper"
fi
shot=$build/stepper-screenshot.png
"$build/app/stepper" --headless --ticks 500 --screenshot "$shot"
echo "run: no display here; the dialog after 500 ticks (1 s) is in $shot"
