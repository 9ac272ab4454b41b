#!/usr/bin/env bash
# End-to-end test of Ctrl+P against a CUPS server that takes the connection and never answers
# (a listener on 127.0.0.1): stepper under Xvfb.
#   xvfb_print_wait.sh STEPPER SHOTCHECK
# While the job waits, the motor must keep moving and no box may show; a second Ctrl+P must
# show a box at once (a job is on its way) that Enter closes; the box with the reason must
# come when the 10 s timeout is over, not sooner and not much later, and the program must go
# on running; SIGTERM while a job waits ends the program without waiting for the server.
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/boxes.sh"
python=/usr/bin/python3
command -v "$python" >/dev/null || { echo "SKIP: $python is not installed"; exit 77; }
timeout_s=10

listener_pid=
on_exit() { [[ -n $listener_pid ]] && kill "$listener_pid" 2>/dev/null; }
# A port the system chose, so that parallel runs never meet.
"$python" -c 'import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(9)
print(s.getsockname()[1], flush=True)
c = [s.accept() for _ in range(99)]' >"$work/port" &
listener_pid=$!
until_true test -s "$work/port" || fail "the listener did not start"
export CUPS_SERVER=127.0.0.1:$(cat "$work/port")

start_server
start_stepper
shot_until start motor @

# Ctrl+P into the dialog, through the harness's keys (it waits for the focus and releases
# what it pressed).
ctrl_p() {
    xdotool windowfocus "$wid" 2>/dev/null
    keys "$wid" ctrl+p
}
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
# before SECONDS START: less than SECONDS have passed since START.
before() { awk -v s="$1" -v a="$2" -v b="$(now)" 'BEGIN { exit !(b - a < s) }'; }

ctrl_p
pressed=$(now)
# The job waits on its own thread: the picture keeps changing, and no box shows meanwhile.
shot waiting1
shot_until waiting2 changed "$work/waiting1.png" @ graphic
box_gone || fail "a box showed $(since "$pressed") s after Ctrl+P, while the server had not answered"
before $((timeout_s - 2)) "$pressed" || fail "too slow to tell the waiting job's box apart"
echo "ok: the motor moved while the job waited, with no box ($(since "$pressed") s)"

# A second Ctrl+P says that a job is on its way, at once.
ctrl_p
until_true box_shown || fail "no box after a second Ctrl+P"
before $((timeout_s - 1)) "$pressed" || fail "the second Ctrl+P's box came only with the timeout"
until_true enter_to_boxes || fail "Enter did not close the second Ctrl+P's box"
echo "ok: a second Ctrl+P showed a box at once ($(since "$pressed") s), closed with Enter"
shot waiting3
shot_until waiting4 changed "$work/waiting3.png" @ graphic
box_gone || fail "the box with the reason came $(since "$pressed") s after Ctrl+P, before the timeout"
echo "ok: the motor still moved ($(since "$pressed") s)"

# The reason's box, when the timeout is over (a little later on a loaded machine).
until_true box_shown || fail "no box within $e2e_deadline s of Ctrl+P"
waited=$(since "$pressed")
awk -v w="$waited" -v t="$timeout_s" 'BEGIN { exit !(w >= t - 1 && w <= t + 5) }' ||
    fail "the box with the reason came after $waited s, not at the ${timeout_s} s timeout"
until_true enter_to_boxes || fail "Enter did not close the box with the reason"
kill -0 "$stepper_pid" 2>/dev/null || fail "the program ended"
shot after1
shot_until after2 changed "$work/after1.png" @ graphic
echo "ok: the box with the reason came after $waited s; the program runs on"

# SIGTERM while a job waits: the program ends as on its close box, without waiting for the
# server (its quit grace would call the display dead after 3 s).
ctrl_p
shot waiting5
shot_until waiting6 changed "$work/waiting5.png" @ graphic
box_gone || fail "a box showed at once after the third Ctrl+P"
kill -TERM "$stepper_pid"
stepper_ended
grep -q 'does not answer' "$work/stepper.err" &&
    fail "ended with $(cat "$work/stepper.err") while a job waited"
echo "ok: SIGTERM while a job waited ended the program with status $stepper_status: $(cat "$work/stepper.err")"
echo "PASS"
