#!/usr/bin/env bash
# End-to-end test of the wheel zoom in the real window: stepper under its own Xvfb server.
#   xvfb_wheel.sh STEPPER
# A click on the motor gives the display the focus (mouse mode 0: nothing else happens); one
# wheel notch away from the user (xdotool button 4) must then draw the stator 1/0.6 times as
# large and move the pointer to where the world point under it went: 1/0.6 times as far from
# the motor's centre. Exit 0: passed; 77: skipped (a tool is missing); else failed.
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
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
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
# The box around the black pixels (stator, coils, rotor) inside the drawing, as
# "width height left top" in window pixels. The drawing lies at (10, 12)-(344, 235) of the
# 354 x 354 dialog units; a margin of 3 units keeps the box's own frame out.
black_box() {
    local size w h
    size=$($convert "$work/$1.png" -format "%w %h" info:)
    read -r w h <<<"$size"
    local x0=$((13 * w / 354)) y0=$((15 * h / 354)) x1=$((341 * w / 354)) y1=$((232 * h / 354))
    $convert "$work/$1.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage \
        -fill white +opaque black -format "%@" info: |
        awk -F'[x+]' -v x0="$x0" -v y0="$y0" '{ print $1, $2, $3 + x0, $4 + y0 }'
}
pointer() { # the pointer in window pixels
    local x y wx wy
    eval "$(xdotool getmouselocation --shell)"
    x=$X y=$Y
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo $((x - X)) $((y - Y))
}

snap start
read -r w0 h0 l0 t0 < <(black_box start)
[[ ${w0:-0} -gt 50 ]] || fail "no motor in the first picture (black box: $w0 x $h0)"
cx=$((l0 + w0 / 2)) cy=$((t0 + h0 / 2))
echo "ok: motor at ($cx, $cy), stator $w0 x $h0 pixels"

# Off the centre, so that the pointer has somewhere to go.
px=$((cx + 60)) py=$((cy + 24))
xdotool mousemove --window "$wid" "$px" "$py" click 1
snap clicked
read -r w1 _ < <(black_box clicked)
((w1 >= w0 - 2 && w1 <= w0 + 2)) || fail "a click in mouse mode 0 changed the stator: $w0 -> $w1"
read -r qx qy < <(pointer)
((qx == px && qy == py)) || fail "the click moved the pointer to ($qx, $qy)"
echo "ok: the click left the view and the pointer alone"

xdotool click 4
snap wheeled
read -r w2 h2 _ < <(black_box wheeled)
((w2 * 10 > w0 * 13)) || fail "the stator did not grow: $w0 -> $w2 pixels wide"
echo "ok: one wheel notch: stator $w0 -> $w2 pixels wide (the box clips at its edges)"

read -r qx qy < <(pointer)
ex=$(awk -v c="$cx" -v p="$px" 'BEGIN { printf "%d", c + (p - c) / 0.6 + 0.5 }')
ey=$(awk -v c="$cy" -v p="$py" 'BEGIN { printf "%d", c + (p - c) / 0.6 + 0.5 }')
((qx >= ex - 3 && qx <= ex + 3 && qy >= ey - 3 && qy <= ey + 3)) ||
    fail "pointer at ($qx, $qy) after the wheel, expected about ($ex, $ey)"
echo "ok: the pointer followed the world point: ($px, $py) -> ($qx, $qy), expected ($ex, $ey)"

# Towards the user: back to the first size, and the pointer back where it was.
xdotool click 5
snap back
read -r w3 _ < <(black_box back)
((w3 >= w0 - 2 && w3 <= w0 + 2)) || fail "one notch back gave $w3 pixels, not $w0"
read -r qx qy < <(pointer)
((qx >= px - 2 && qx <= px + 2 && qy >= py - 2 && qy <= py + 2)) ||
    fail "pointer at ($qx, $qy) after the way back, expected ($px, $py)"
echo "ok: one notch towards the user restored the stator ($w3) and the pointer ($qx, $qy)"
echo "PASS"
