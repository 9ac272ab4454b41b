#!/usr/bin/env bash
# What `make run` starts. The dialog does not exist yet, so this runs the
# motor model headless through the trace tool and shows its first rows.
set -euo pipefail
build=${1:-build}
echo "run: the dialog is not built yet; running the motor model with stepper-trace instead" >&2
"$build/tools/stepper-trace" --ticks 20
