#!/usr/bin/env bash
# End-to-end test of the wheel zoom in the real window: stepper under Xvfb.
#   xvfb_wheel.sh STEPPER SHOTCHECK
# One wheel notch away from the user (xdotool button 4) over the motor, with the focus on
# the dialog's first control, must draw the stator 1/0.6 times as large and move the pointer
# to where the world point under it went: 1/0.6 times as far from the motor's centre. One
# notch towards the user puts both back; a click (mouse mode 0) changes neither.
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
. "$(dirname "$0")/harness.sh"

start_server
start_stepper

# stator NAME: "display-w display-h display-left display-top stator-w stator-h ..." of NAME.
stator() { "$e2e_shotcheck" stator "$work/$1.png"; }
# stator_width_in NAME LOW HIGH: picture NAME shows a stator LOW..HIGH pixels wide.
stator_width_in() {
    shot "$1"
    local box
    box=$(stator "$1") || return 1
    read -r _ _ _ _ width _ <<<"$box"
    ((width >= $2 && width <= $3))
}

shot_until start stator @
read -r dw dh dl dt w0 h0 _ < <(stator start)
((dw > 100 && dh > 100)) || fail "no display area in the first picture ($dw x $dh)"
((w0 > 50)) || fail "no motor in the first picture (black box: $w0 x $h0)"
echo "ok: display $dw x $dh at ($dl, $dt), stator $w0 pixels wide"
# The view is centred on the world origin, the motor's centre: the middle of the display,
# kept here doubled so that it stays a whole number.
cx2=$((2 * dl + dw)) cy2=$((2 * dt + dh))

# Off the centre, so that the pointer has somewhere to go.
px=$((cx2 / 2 + 60)) py=$((cy2 / 2 + 24))
xdotool mousemove --window "$wid" "$px" "$py" click 4
# At least 1.3 times as wide (the box clips at the display's edges).
until_true stator_width_in wheeled $((w0 * 13 / 10 + 1)) 100000 ||
    fail "the stator did not grow: $w0 -> $(stator wheeled)"
echo "ok: one wheel notch: the stator grew from $w0 ($(stator wheeled))"

# pointer_near X Y TOLERANCE: the pointer lies within TOLERANCE pixels of (X, Y).
pointer_near() {
    read -r qx qy < <(pointer)
    ((qx >= $1 - $3 && qx <= $1 + $3 && qy >= $2 - $3 && qy <= $2 + $3))
}
# c + (p - c) / 0.6 with c = c2 / 2, rounded: (3 c2 + 5 (2 p - c2)) / 6.
ex=$(((3 * cx2 + 5 * (2 * px - cx2) + 3) / 6))
ey=$(((3 * cy2 + 5 * (2 * py - cy2) + 3) / 6))
until_true pointer_near "$ex" "$ey" 1 ||
    fail "pointer at ($qx, $qy) after the wheel, expected ($ex, $ey)"
echo "ok: the pointer followed the world point: ($px, $py) -> ($qx, $qy)"

xdotool click 5
until_true stator_width_in back $((w0 - 2)) $((w0 + 2)) ||
    fail "one notch towards the user gave $(stator back), not a stator $w0 wide"
until_true pointer_near "$px" "$py" 1 ||
    fail "pointer at ($qx, $qy) after one notch towards the user, expected ($px, $py)"
echo "ok: one notch towards the user restored the stator and the pointer ($qx, $qy)"

# Nothing is to change. Messages are handled in order, so one notch towards the user after
# the click shows what the click did: from the first view that notch gives a stator 0.6 times
# as wide and brings the pointer 0.6 times as far from the centre; any zoom or pointer jump of
# the click would show as another size or place.
xdotool click 1 click 5
until_true stator_width_in clicked $((w0 * 6 / 10 - 3)) $((w0 * 6 / 10 + 3)) ||
    fail "a click in mouse mode 0, then a notch out, gave $(stator clicked), not a stator of $((w0 * 6 / 10))"
ox=$(((5 * cx2 + 3 * (2 * px - cx2) + 5) / 10))
oy=$(((5 * cy2 + 3 * (2 * py - cy2) + 5) / 10))
until_true pointer_near "$ox" "$oy" 1 ||
    fail "pointer at ($qx, $qy) after a click and a notch out, expected ($ox, $oy)"
echo "ok: a click left the view and the pointer alone ($(stator clicked); pointer $qx, $qy)"
echo "PASS"
