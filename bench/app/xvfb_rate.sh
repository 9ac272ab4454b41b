#!/usr/bin/env bash
# The running program under Xvfb beside its floor, in the same run: `stepper --stats` and
# `stepper-floor --wake` (a bare SDL2 window presenting 60 frames a second and waking every
# 2 ms, bench/app/FloorApp.cpp) start together on one Xvfb; once both windows show, the CPU
# each takes over the given number of seconds (default 10) is read from the scheduler
# (/proc/PID/schedstat, so start-up is left out), and so is the peak memory (VmHWM) and the
# time from start to the window showing. Each figure is printed with its ratio to the
# floor's, which the machine of the hour affects alike; with RUNS (default 1) the pairs are
# repeated and the medians of the ratios printed. With "chart", the chart window "Verlauf"
# is opened (the V key) as soon as the dialog shows.
#   bench/app/xvfb_rate.sh BUILD_DIR [SECONDS] [chart|-] [RUNS]
set -euo pipefail
build=${1:?usage: xvfb_rate.sh BUILD_DIR [SECONDS] [chart|-] [RUNS]}
seconds=${2:-10}
chart=${3:-}
runs=${4:-1}
stepper=$build/app/stepper
. "$(dirname "$0")/../../tests/e2e/keys.sh"
floor=$build/bench/app/stepper-floor
for program in "$stepper" "$floor"; do
    [[ -x $program ]] || { echo "xvfb_rate.sh: no $program (build it first)" >&2; exit 2; }
done
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

now_ms() { date +%s%3N; }
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# Waits (10 s at most) for a visible window of the process, looking every 5 ms (xdotool's own
# --sync looks only every half second); prints its id.
window_of() {
    local id deadline=$(($(now_ms) + 10000))
    while (($(now_ms) < deadline)); do
        id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1) || true
        [[ -n $id ]] && { echo "$id"; return; }
        sleep 0.005
    done
    echo "xvfb_rate.sh: no window of process $1" >&2
    return 1
}

for run in $(seq "$runs"); do
    began=$(now_ms)
    # Started one after the other, each timed from its own start to its window showing.
    "$floor" --wake --seconds $((seconds + 30)) >"$work/floor" &
    bare=$!
    window_of $bare >/dev/null
    bare_shown=$(($(now_ms) - began))
    began=$(now_ms)
    "$stepper" --stats >"$work/stats" &
    app=$!
    app_window=$(window_of $app)
    app_shown=$(($(now_ms) - began))
    if [[ $chart == chart ]]; then
        focus_window "$app_window" && send_keys "$app_window" v
    fi
    sleep 0.5 # past the first frames of both
    app_cpu=$(cpu_ns $app)
    bare_cpu=$(cpu_ns $bare)
    sleep "$seconds"
    app_cpu=$(($(cpu_ns $app) - app_cpu))
    bare_cpu=$(($(cpu_ns $bare) - bare_cpu))
    app_peak=$(peak_kb $app)
    bare_peak=$(peak_kb $bare)
    xdotool key --window "$app_window" Escape 2>/dev/null || true # the release finds it gone
    kill $bare 2>/dev/null || true
    wait $app || true
    wait $bare 2>/dev/null || true
    awk -v run="$run" -v s="$seconds" -v ac="$app_cpu" -v bc="$bare_cpu" -v ap="$app_peak" \
        -v bp="$bare_peak" -v as="$app_shown" -v bs="$bare_shown" \
        -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
        a = ac / (s * 1e7); b = bc / (s * 1e7)
        printf "run %d (load %s): cpu %.2f %% against the floor'"'"'s %.2f %% of one core, ratio %.2f;", run, load, a, b, a / b
        printf " peak memory %.1f MB against %.1f MB, ratio %.2f;", ap / 1024, bp / 1024, ap / bp
        printf " shown after %d ms against %d ms, ratio %.2f\n", as, bs, as / bs
    }' | tee -a "$work/runs"
    sed 's/^/  /' "$work/stats"
done
# The median of the nth ratio of each run's line.
median() {
    grep -o 'ratio [0-9.]*' "$work/runs" | awk -v n="$1" 'NR % 3 == n % 3 { print $2 }' | sort -n |
        awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "median of $runs runs: cpu ratio $(median 1), peak memory ratio $(median 2)," \
    "start to window ratio $(median 3)"
