#!/usr/bin/env bash
# A short run of both programs of one build, compared with another build of the same tree:
#   scripts/smoke.sh BUILD REFERENCE_BUILD
# The motor model is plain IEEE arithmetic, so another compiler or optimisation level must
# give the same trace to the last digit and the same picture to the last pixel.
set -euo pipefail
build=${1:?usage: scripts/smoke.sh BUILD REFERENCE_BUILD}
reference=${2:?usage: scripts/smoke.sh BUILD REFERENCE_BUILD}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for b in "$build" "$reference"; do
  name=$(basename "$b")
  env -u DISPLAY -u WAYLAND_DISPLAY -u STEPPER_DPI "$b/app/stepper" --headless --ticks 500 \
    --screenshot "$work/$name.png" >/dev/null
  "$b/tools/stepper-trace" --ticks 3000 --micro-from 1500 --set-period 2000:4 \
    --load 0.5 --set-load 2500:1.25 --png "$work/$name-trace.png" >"$work/$name.csv"
  "$b/tools/stepper-trace" --curves "$work/$name-curves.csv"
done
for kind in .png -trace.png .csv -curves.csv; do
  if ! cmp -s "$work/$(basename "$build")$kind" "$work/$(basename "$reference")$kind"; then
    echo "smoke: $build and $reference differ in their $kind output" >&2
    exit 1
  fi
done
echo "smoke: $build runs and agrees with $reference"
