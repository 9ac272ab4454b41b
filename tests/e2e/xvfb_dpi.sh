#!/usr/bin/env bash
# End-to-end test of a high-resolution screen: stepper under Xvfb whose X resource database
# says "Xft.dpi: 192", as a desktop scaled to 200 % does.
#   xvfb_dpi.sh STEPPER SHOTCHECK
# The window must be laid out for 192 dpi: exactly the size of the headless dialog at
# STEPPER_DPI=192, and nearly twice the size of the one at 96 dpi. STEPPER_DPI=96 on the
# same server must win over the database.
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
. "$(dirname "$0")/harness.sh"

command -v xrdb >/dev/null || { echo "SKIP: xrdb is not installed"; exit 77; }
unset STEPPER_DPI

# size_of FILE: "width height" of a PNG (its header's big-endian fields).
size_of() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }'; }
# headless_size DPI: "width height" of the headless dialog at DPI.
headless_size() {
    STEPPER_DPI=$1 "$e2e_stepper" --headless --ticks 2 --screenshot "$work/headless-$1.png" \
        >/dev/null 2>"$work/headless.err" || fail "headless at $1 dpi: $(cat "$work/headless.err")"
    size_of "$work/headless-$1.png"
}
# window_size NAME: "width height" of the window stepper shows; its picture is NAME.
window_size() {
    shot "$1"
    xdotool getwindowgeometry "$wid" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }'
}

read -r w96 h96 < <(headless_size 96)
read -r w192 h192 < <(headless_size 192)

# A screen that holds the larger window; -noreset keeps the resources when xrdb, the last
# client, goes.
e2e_screen=2560x2048x24
start_server -noreset
echo "Xft.dpi: 192" | xrdb -nocpp -merge || fail "xrdb could not set the resource"
[[ $(xrdb -query) == *"Xft.dpi:"*192* ]] || fail "the server did not keep Xft.dpi: $(xrdb -query)"

start_stepper
read -r w h < <(window_size dpi192)
echo "window at Xft.dpi 192: ${w}x${h}; headless at 192 dpi: ${w192}x${h192}, at 96: ${w96}x${h96}"
[[ $w == "$w192" && $h == "$h192" ]] || fail "the window is not laid out for 192 dpi"
((w * 10 >= w96 * 18 && h * 10 >= h96 * 18)) || fail "the window is not about twice as large"
kill "$stepper_pid"
stepper_ended

STEPPER_DPI=96 start_stepper
read -r w h < <(window_size dpi96)
echo "window with STEPPER_DPI=96: ${w}x${h}"
[[ $w == "$w96" && $h == "$h96" ]] || fail "STEPPER_DPI did not win over the resource database"
echo "ok"
