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

# In sanitizer builds: what libdbus (started by SDL) keeps until exit is not ours.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$here/lsan.supp"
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
# changed_since BEFORE NAME REGION: takes picture NAME until REGION differs from BEFORE (the
# screen shows a new frame within 1/60 s, but a loaded machine may take longer).
changed_since() {
    local i
    for i in $(seq 10); do
        shot "$2" 0.1
        "$shotcheck" changed "$work/$1.png" "$work/$2.png" "$3" >/dev/null && break
    done
    check changed "$work/$1.png" "$work/$2.png" "$3"
}
# eventually NAME WHAT: takes picture NAME until "shotcheck WHAT" holds for it.
eventually() {
    local i
    for i in $(seq 10); do
        shot "$1" 0.1
        "$shotcheck" "$2" "$work/$1.png" >/dev/null && break
    done
    check "$2" "$work/$1.png"
}

shot start 0.5
check motor "$work/start.png"
changed_since start later graphic

# The strength slider: drag its thumb to the right end.
read -r tx ty < <(where later strength-thumb)
read -r ex ey < <(where later strength-end)
xdotool mousemove --window "$wid" "$tx" "$ty" sleep 0.05 mousedown 1 sleep 0.05 \
    mousemove --window "$wid" $(((tx + ex) / 2)) "$ty" sleep 0.05 \
    mousemove --window "$wid" "$ex" "$ey" sleep 0.05 mouseup 1
changed_since later dragged strength-end-thumb

# "Kräfte" off: the green lines go at once and stay away; on again: they come back.
read -r fx fy < <(where later forces)
xdotool mousemove --window "$wid" "$fx" "$fy" click 1
eventually noforces noforces
changed_since noforces noforces2 graphic
check noforces "$work/noforces2.png"
xdotool mousemove --window "$wid" "$fx" "$fy" click 1
eventually forces motor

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
