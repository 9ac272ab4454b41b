#!/usr/bin/env bash
# End-to-end test of the wheel zoom in the real window: stepper under its own Xvfb server.
#   xvfb_wheel.sh STEPPER
# One wheel notch away from the user (xdotool button 4) over the motor, with the focus on
# the dialog's first control, must draw the stator 1/0.6 times as large and move the pointer
# to where the world point under it went: 1/0.6 times as far from the motor's centre. One
# notch towards the user puts both back; a click (mouse mode 0) changes neither.
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
set -uo pipefail

stepper=${1:?usage: xvfb_wheel.sh STEPPER}
convert=/usr/bin/convert
import=/usr/bin/import

for tool in xvfb-run xdotool $convert $import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# Once more inside a private X server of our own.
if [[ -z ${XVFB_WHEEL_INSIDE:-} ]]; then
    XVFB_WHEEL_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    wait 2>/dev/null
    # XVFB_WHEEL_KEEP=DIR keeps the pictures for a person to look at.
    [[ -n ${XVFB_WHEEL_KEEP:-} ]] && cp "$work"/*.png "$XVFB_WHEEL_KEEP"/ 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$stepper" >"$work/out" 2>"$work/err" &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
[[ -n $wid ]] || fail "no stepper window: $(cat "$work/err")"
sleep 0.5

snap() { # snap NAME: a picture of the window once the screen has caught up
    sleep 0.3
    $import -window "$wid" "$work/$1.png" || fail "import could not take $1"
}
# Boxes as "width height left top" in window pixels, from the picture: the white client
# area of the display (the drawing lies in the upper 240 of the dialog's 354 dialog units,
# where nothing else is white), and the black pixels inside it (stator, coils, rotor).
box_of() { # box_of NAME COLOUR CROP
    $convert "$work/$1.png" -crop "$3" +repage -fill "$([[ $2 == white ]] && echo black || echo white)" \
        +opaque "$2" -format "%@" info: | awk -F'[x+]' '{ print $1, $2, $3, $4 }'
}
display_box() {
    local w h
    read -r w h < <($convert "$work/$1.png" -format "%w %h" info:)
    box_of "$1" white "${w}x$((240 * h / 354))+0+0"
}
black_box() {
    local bw bh bl bt w h l t
    read -r w h l t <<<"$display"
    read -r bw bh bl bt < <(box_of "$1" black "$((w - 4))x$((h - 4))+$((l + 2))+$((t + 2))")
    echo "$bw" "$bh" $((bl + l + 2)) $((bt + t + 2))
}
pointer() { # the pointer in window pixels
    local x y wx wy
    eval "$(xdotool getmouselocation --shell)"
    x=$X y=$Y
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo $((x - X)) $((y - Y))
}

snap start
display=$(display_box start)
read -r dw dh dl dt <<<"$display"
[[ ${dw:-0} -gt 100 && ${dh:-0} -gt 100 ]] || fail "no display area in the first picture ($display)"
read -r w0 h0 _ < <(black_box start)
[[ ${w0:-0} -gt 50 ]] || fail "no motor in the first picture (black box: $w0 x $h0)"
# The view is centred on the world origin, the motor's centre: the middle of the display.
cx=$(awk -v l="$dl" -v w="$dw" 'BEGIN { print l + w / 2 }')
cy=$(awk -v t="$dt" -v h="$dh" 'BEGIN { print t + h / 2 }')
echo "ok: display $dw x $dh at ($dl, $dt), stator $w0 pixels wide"

# Off the centre, so that the pointer has somewhere to go.
px=$((${cx%.*} + 60)) py=$((${cy%.*} + 24))
xdotool mousemove --window "$wid" "$px" "$py" click 4
snap wheeled
read -r w1 _ < <(black_box wheeled)
((w1 * 10 > w0 * 13)) || fail "the stator did not grow: $w0 -> $w1 pixels wide"
echo "ok: one wheel notch: stator $w0 -> $w1 pixels wide (the box clips at its edges)"

# pointer_at X Y TOLERANCE WHAT: the pointer lies within TOLERANCE pixels of (X, Y).
pointer_at() {
    read -r qx qy < <(pointer)
    ((qx >= $1 - $3 && qx <= $1 + $3 && qy >= $2 - $3 && qy <= $2 + $3)) ||
        fail "pointer at ($qx, $qy) after $4, expected ($1, $2)"
}
# stator_as_at_start NAME WHAT: the picture NAME shows the stator at its first size.
stator_as_at_start() {
    local w
    snap "$1"
    read -r w _ < <(black_box "$1")
    ((w >= w0 - 2 && w <= w0 + 2)) || fail "$2 gave a stator $w pixels wide, not $w0"
}

ex=$(awk -v c="$cx" -v p="$px" 'BEGIN { printf "%d", c + (p - c) / 0.6 + 0.5 }')
ey=$(awk -v c="$cy" -v p="$py" 'BEGIN { printf "%d", c + (p - c) / 0.6 + 0.5 }')
pointer_at "$ex" "$ey" 1 "the wheel"
echo "ok: the pointer followed the world point: ($px, $py) -> ($qx, $qy)"

xdotool click 5
stator_as_at_start back "one notch towards the user"
pointer_at "$px" "$py" 1 "one notch towards the user"
echo "ok: one notch towards the user restored the stator and the pointer ($qx, $qy)"

xdotool click 1
stator_as_at_start clicked "a click in mouse mode 0"
pointer_at "$px" "$py" 0 "a click in mouse mode 0"
echo "ok: a click left the view and the pointer alone"
echo "PASS"
