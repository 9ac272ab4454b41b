#!/usr/bin/env bash
# End-to-end test of the real window: stepper under Xvfb, driven with xdotool, looked at with
# ImageMagick's import and the shotcheck tool.
#   xvfb_e2e.sh STEPPER SHOTCHECK
# Exit 0: passed; 77: skipped (Xvfb, xdotool or ImageMagick missing); anything else: failed.
set -uo pipefail

stepper=${1:?usage: xvfb_e2e.sh STEPPER SHOTCHECK}
shotcheck=${2:?usage: xvfb_e2e.sh STEPPER SHOTCHECK}
import=/usr/bin/import

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
if [[ ! -x $import ]]; then
    echo "SKIP: ImageMagick ($import) is not installed"
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=
stepper_pid=
cleanup() {
    [[ -n $stepper_pid ]] && kill "$stepper_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if [[ -n ${E2E_KEEP:-} ]]; then echo "pictures kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [[ -n $stepper_pid ]]; then # SIGTERM closes the dialog, which prints its figures
        kill "$stepper_pid" 2>/dev/null
        wait "$stepper_pid" 2>/dev/null
        stepper_pid=
        echo "stepper said: $(cat "$work/stepper.out" "$work/stepper.err")"
    fi
    exit 1
}

# A free display: the server picks the number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY

"$stepper" --stats >"$work/stepper.out" 2>"$work/stepper.err" &
stepper_pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$stepper_pid" 2>/dev/null | head -n1)
[[ -n $wid ]] || fail "no window of stepper appeared: $(cat "$work/stepper.err")"

shot() { # shot NAME: a picture of the window after the screen has caught up
    sleep "${2:-0.15}"
    $import -window "$wid" "$work/$1.png" || fail "import could not take $1"
}
check() { # check WHAT ARGS...: shotcheck with a message on failure
    local out
    out=$("$shotcheck" "$@") || fail "shotcheck $* ($out)"
    echo "ok: $1 ${*:2} -> $out"
}
where() { "$shotcheck" where "$work/$1.png" "$2"; }

shot start 0.5
check motor "$work/start.png"
shot later 0.2
check changed "$work/start.png" "$work/later.png" graphic

# The strength slider: drag its thumb to the right end.
read -r tx ty < <(where later strength-thumb)
read -r ex ey < <(where later strength-end)
xdotool mousemove --window "$wid" "$tx" "$ty" mousedown 1 \
    mousemove --window "$wid" $(((tx + ex) / 2)) "$ty" \
    mousemove --window "$wid" "$ex" "$ey" mouseup 1
shot dragged
check changed "$work/later.png" "$work/dragged.png" strength

# "Kräfte" off: the green lines go at once and stay away; on again: they come back.
read -r fx fy < <(where later forces)
xdotool mousemove --window "$wid" "$fx" "$fy" click 1
shot noforces
check noforces "$work/noforces.png"
shot noforces2 0.3
check noforces "$work/noforces2.png"
check changed "$work/noforces.png" "$work/noforces2.png" graphic
xdotool mousemove --window "$wid" "$fx" "$fy" click 1
shot forces
check motor "$work/forces.png"

# Escape ends the dialog and the process, with status 0, within a second.
# (The key's release finds the window gone already: xdotool's complaint about it is expected.)
xdotool key --window "$wid" Escape 2>/dev/null
for _ in $(seq 20); do
    kill -0 "$stepper_pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$stepper_pid" 2>/dev/null; then
    fail "stepper still runs one second after Escape"
fi
wait "$stepper_pid"
status=$?
stepper_pid=
[[ $status -eq 0 ]] || fail "stepper ended with status $status: $(cat "$work/stepper.err")"
echo "ok: Escape ended stepper with status 0; $(cat "$work/stepper.out")"
echo "PASS"
