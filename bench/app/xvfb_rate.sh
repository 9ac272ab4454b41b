#!/usr/bin/env bash
# The running program under Xvfb: ticks per second (stepper --stats) and the CPU it takes
# (/usr/bin/time), over a given number of seconds (default 10); with "chart", the chart window
# "Verlauf" is opened (the V key) as soon as the dialog shows.
#   bench/app/xvfb_rate.sh BUILD_DIR [SECONDS] [chart]
set -euo pipefail
build=${1:?usage: xvfb_rate.sh BUILD_DIR [SECONDS] [chart]}
seconds=${2:-10}
chart=${3:-}
stepper=$build/app/stepper
. "$(dirname "$0")/../../tests/e2e/keys.sh"
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

/usr/bin/time -f "%U %S %e" -o "$work/time" "$stepper" --stats >"$work/stats" &
runner=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$(pgrep -P $runner || echo $runner)" | head -n1)
if [[ $chart == chart ]]; then
    send_keys "$wid" v
fi
sleep "$seconds"
send_keys "$wid" Escape
wait $runner
read -r user sys elapsed <"$work/time"
cat "$work/stats"
awk -v u="$user" -v s="$sys" -v e="$elapsed" \
    'BEGIN { printf "cpu: %.2f s user + %.2f s system over %.2f s = %.1f %% of one core\n", u, s, e, 100 * (u + s) / e }'
