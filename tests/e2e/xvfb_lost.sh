#!/usr/bin/env bash
# End-to-end test of a display that goes away: stepper under Xvfb, whose server is then
# killed. The program must end on its own with status 1 and one line of its own on stderr
# that names the display, not Xlib's "X connection to :N broken".
#   xvfb_lost.sh STEPPER SHOTCHECK
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
. "$(dirname "$0")/harness.sh"

start_server
start_stepper
shot_until start motor @

kill -KILL "$e2e_xvfb_pid"
wait "$e2e_xvfb_pid" 2>/dev/null
e2e_xvfb_pid=
stepper_ended
err=$(cat "$work/stepper.err")
echo "stepper ended with status $stepper_status: $err"
((stepper_status == 1)) || fail "status $stepper_status, not 1"
[[ $(wc -l <"$work/stepper.err") -eq 1 ]] || fail "not one line on stderr"
[[ $err == "stepper: "*"\"$DISPLAY\""* ]] || fail "the line is not the program's, naming $DISPLAY"
echo "PASS"
