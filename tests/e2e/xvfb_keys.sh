#!/usr/bin/env bash
# End-to-end test of the dialog's own keys in the real window: stepper under Xvfb.
#   xvfb_keys.sh STEPPER SHOTCHECK
# P stops the motor (two pictures half a second apart show the same drawing) and P again
# starts it; V opens a second window, "Verlauf", whose picture changes as time goes on, and V
# closes it again; Escape then ends the program with status 0.
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
. "$(dirname "$0")/harness.sh"
compare=/usr/bin/compare
command -v "$compare" >/dev/null || { echo "SKIP: $compare is not installed"; exit 77; }

start_server
start_stepper

# snap WINDOW NAME: a picture of another window of the program.
snap() { $e2e_import -window "$1" "$work/$2.png" || fail "import could not take $2"; }
# How many pixels differ between two pictures.
differing() { $compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }

shot_until start motor @

# P: the drawing stands still while paused. The pause shows in the first picture that
# stays as it is for 0.2 s; half a second later it must still be the same.
keys "$wid" p
paused_now() {
    shot paused1
    sleep 0.2
    shot paused1b
    "$e2e_shotcheck" same "$work/paused1.png" "$work/paused1b.png" graphic >/dev/null
}
until_true paused_now || fail "the drawing did not stop after P"
sleep 0.5
shot paused2
check same "$work/paused1.png" "$work/paused2.png" graphic
echo "ok: paused, the drawing stood still for 0.5 s"

# A window mapped again gets its whole picture back: the same as before it was unmapped.
xdotool windowunmap --sync "$wid"
xdotool windowmap --sync "$wid"
shot_until remapped same "$work/paused2.png" @ dialog
echo "ok: unmapped and mapped again, the window shows the same picture"

# P again: it moves on. (Unmapping took the focus away; a user clicks the window again.)
focus_window "$wid" || fail "the mapped window did not take the focus"
keys "$wid" p
shot_until running changed "$work/paused2.png" @ graphic

# V: a second window, "Verlauf", that changes over time.
keys "$wid" v
# The program's shown windows other than the dialog.
others() { xdotool search --onlyvisible --pid "$stepper_pid" 2>/dev/null | grep -vx "$wid"; }
chart_shown() { chart=$(others | head -n1) && [[ -n $chart ]]; }
until_true chart_shown || fail "V opened no second window"
name=$(xdotool getwindowname "$chart")
[[ $name == Verlauf ]] || fail "the second window is called '$name', not 'Verlauf'"
read -r cw ch < <($e2e_import -window "$chart" -format "%w %h" info: 2>/dev/null)
((${cw:-0} >= 600 && ${ch:-0} >= 400)) || fail "the chart window is ${cw:-?} x ${ch:-?}"
snap "$chart" chart1
chart_moved() {
    snap "$chart" chart2
    changes=$(differing chart1 chart2)
    ((${changes:-0} > 0))
}
until_true chart_moved || fail "the chart window's picture did not change"
echo "ok: V opened \"Verlauf\" ($cw x $ch), $changes pixels changed"

# V again, typed in the dialog: the chart window goes.
keys "$wid" v
no_chart() { [[ -z $(others) ]]; }
until_true no_chart || fail "the chart window is still there after the second V"
echo "ok: V closed the chart window"

keys "$wid" Escape
stepper_ended
((stepper_status == 0)) || fail "stepper ended with status $stepper_status"
echo "PASS"
