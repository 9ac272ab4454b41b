#!/usr/bin/env bash
# End-to-end test of a high-resolution screen: stepper under its own Xvfb server whose X
# resource database says "Xft.dpi: 192", as a desktop scaled to 200 % does.
#   xvfb_dpi.sh STEPPER
# The window must be laid out for 192 dpi: exactly the size of the headless dialog at
# STEPPER_DPI=192, and nearly twice the size of the one at 96 dpi. STEPPER_DPI=96 on the
# same server must win over the database.
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
set -uo pipefail

stepper=${1:?usage: xvfb_dpi.sh STEPPER}
convert=/usr/bin/convert
import=/usr/bin/import

for tool in Xvfb xdotool xrdb $convert $import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pid=
xvfb_pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    # XVFB_DPI_KEEP=DIR keeps the pictures for a person to look at.
    [[ -n ${XVFB_DPI_KEEP:-} ]] && cp "$work"/*.png "$XVFB_DPI_KEEP"/ 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A private X server on a free display (the server picks the number and writes it to fd 3);
# -noreset keeps the resources when the last client (xrdb) goes.
Xvfb -displayfd 3 -screen 0 2560x2048x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY STEPPER_DPI
# In sanitizer builds: what libdbus (started by SDL) keeps until exit is not ours.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$here/lsan.supp"

headless_size() { # headless_size DPI: "width height" of the headless dialog at DPI
    STEPPER_DPI=$1 "$stepper" --headless --ticks 2 --screenshot "$work/headless-$1.png" \
        >/dev/null 2>"$work/err" || fail "headless run at $1 dpi: $(cat "$work/err")"
    $convert "$work/headless-$1.png" -format "%w %h" info:
}
window_size() { # window_size [VAR=VALUE]: "width height" of the window stepper opens
    env "$@" "$stepper" >"$work/out" 2>"$work/err" &
    pid=$!
    local wid
    wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
    [[ -n $wid ]] || fail "no stepper window: $(cat "$work/err")"
    sleep 0.3
    $import -window "$wid" "$work/window$#.png" 2>/dev/null
    xdotool getwindowgeometry "$wid" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }'
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=
}

read -r w96 h96 < <(headless_size 96)
read -r w192 h192 < <(headless_size 192)
echo "Xft.dpi: 192" | xrdb -nocpp -merge || fail "xrdb could not set the resource"
[[ $(xrdb -query) == *"Xft.dpi:"*192* ]] || fail "the server did not keep Xft.dpi: $(xrdb -query)"

read -r w h < <(window_size)
echo "window at Xft.dpi 192: ${w}x${h}; headless at 192 dpi: ${w192}x${h192}, at 96: ${w96}x${h96}"
[[ $w == "$w192" && $h == "$h192" ]] || fail "the window is not laid out for 192 dpi"
((w * 10 >= w96 * 18 && h * 10 >= h96 * 18)) || fail "the window is not about twice as large"

read -r w h < <(window_size STEPPER_DPI=96)
echo "window with STEPPER_DPI=96: ${w}x${h}"
[[ $w == "$w96" && $h == "$h96" ]] || fail "STEPPER_DPI did not win over the resource database"
echo "ok"
