#!/usr/bin/env bash
# Why a print fails, told apart: stepper-trace --print against a CUPS server of the test's own
# in every state a user meets (up, a wrong queue, no default queue, a queue that refuses
# jobs, the server stopped, killed, no socket at all, and a listener on 127.0.0.1 that takes
# the connection and never answers). Each failure must end with status 1 and one line on
# stderr giving its own reason, before the first tick (nothing on stdout, so no work was done
# for nothing), and print nothing; a silent server is given up on within the 10 s timeout.
#   print_reasons.sh STEPPER_TRACE
# Exit 0: passed; 77: skipped (not root, or a tool is missing); else failed.
set -uo pipefail
trace=$(realpath "${1:?usage: print_reasons.sh STEPPER_TRACE}")
python=/usr/bin/python3
here=$(dirname "$0")
. "$here/cups.sh"
cups_requirements cupsdisable "$python"

cups_work=$(mktemp -d)
listener_pid=
trap '[[ -n $listener_pid ]] && kill "$listener_pid"; cups_cleanup; rm -rf "$cups_work"' EXIT
fail() {
    [[ -n $cups_pid ]] && set -- "$* (server state $(awk '{print $3}' "/proc/$cups_pid/stat" 2>/dev/null))"
    cups_fail "$@"
}
cups_start
queue=StepperReasons$$
cups_queue "$queue"
socket=$CUPS_SERVER

# expect_failure WHAT SAYS ARGS...: stepper-trace ARGS fails as described; a run of 20 million
# ticks would take many seconds, so an empty stdout shows the check came before the work.
expect_failure() {
    local what=$1 says=$2
    shift 2
    local before
    before=$(cups_pages "$queue")
    local start=$SECONDS
    "$trace" --ticks 20000000 "$@" >"$cups_work/out" 2>"$cups_work/err"
    local status=$?
    local err
    err=$(cat "$cups_work/err")
    [[ $status -eq 1 ]] || fail "$what: status $status, not 1 ($err)"
    [[ $(wc -l <"$cups_work/err") -eq 1 ]] || fail "$what: not one line on stderr: $err"
    [[ $err == "stepper-trace: $says"* ]] || fail "$what: said '$err', not 'stepper-trace: $says...'"
    [[ ! -s $cups_work/out ]] || fail "$what: the run began before the print was refused"
    [[ $(cups_pages "$queue") -eq $before ]] || fail "$what: a page was printed"
    echo "ok: $what: $err ($((SECONDS - start)) s)"
}
at="CUPS server \"$socket\" (CUPS_SERVER)"

"$trace" --ticks 200 --print "$queue" >/dev/null 2>"$cups_work/err" ||
    fail "up: the print failed: $(cat "$cups_work/err")"
printed() { [[ $(cups_pages "$queue") -eq 1 ]]; }
cups_poll printed || fail "up: nothing printed"
echo "ok: up: one page printed through $queue"

expect_failure "wrong queue" "no print queue \"Nope$$\" on $at" --print "Nope$$"
# A queue name that a terminal would act on (CSI as ESC [ and as the C1 byte U+009B).
expect_failure "hostile queue name" "no print queue \"?[31mQ?2J\" on $at" --print $'\e[31mQ\u009b2J'
expect_failure "no default queue" "no default print queue on $at" --print

cupsdisable "$queue" && cupsreject "$queue" || fail "cannot disable $queue"
expect_failure "queue disabled" "print queue \"$queue\" does not accept jobs" --print "$queue"
cupsenable "$queue" && cupsaccept "$queue" || fail "cannot enable $queue"

kill -STOP "$cups_pid"
# kill returns before a server busy in the kernel (writing its settings) has stopped.
stopped() { [[ $(awk '{print $3}' "/proc/$cups_pid/stat" 2>/dev/null) == T ]]; }
cups_poll stopped || fail "the server did not stop"
expect_failure "server stopped" "$at does not answer (waited 10 s)" --print "$queue"
kill -CONT "$cups_pid"

kill -KILL "$cups_pid"
wait "$cups_pid" 2>/dev/null
cups_pid=
[[ -S $socket ]] || fail "the killed server took its socket along"
expect_failure "server killed" "no CUPS server reachable: $at takes no connection (\"Connection refused\")" \
    --print "$queue"

CUPS_SERVER=$cups_work/none.sock expect_failure "no socket" \
    "no CUPS server reachable: CUPS server \"$cups_work/none.sock\" (CUPS_SERVER) takes no connection (\"No such file or directory\")" \
    --print "$queue"

# A listener that takes every connection and never answers, on a port the system chose.
"$python" -c 'import socket,sys
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(9)
print(s.getsockname()[1], flush=True)
c = [s.accept() for _ in range(99)]' >"$cups_work/port" &
listener_pid=$!
has_port() { [[ -s $cups_work/port ]]; }
cups_poll has_port || fail "the listener did not start"
server=127.0.0.1:$(cat "$cups_work/port")
CUPS_SERVER=$server expect_failure "silent listener" \
    "CUPS server \"$server\" (CUPS_SERVER) does not answer (waited 10 s)" --print "$queue"
echo "PASS"
