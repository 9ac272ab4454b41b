#!/usr/bin/env bash
# End-to-end test of what a screen reader gets: stepper under Xvfb, in a D-Bus session of its
# own, with the accessibility bus and registry of AT-SPI, asked through pyatspi
# (access_client.py) as Orca would ask.
#   xvfb_access.sh STEPPER SHOTCHECK
# Without an accessibility bus (and with NO_AT_BRIDGE=1) the program loads no part of the
# bridge and prints nothing. With one, the application "Schrittmotor Simulation" shows its
# dialog as a tree of German names and roles; the speed slider reads 10 of 3..50, set to 20
# over AT-SPI it changes the motor's period (the chart window's readout says so); "Kräfte"
# toggled over AT-SPI takes the green lines away (picture check); Tab gives a focus event;
# the drawing's description follows the motor.
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
if [[ -z ${E2E_OWN_BUS:-} ]]; then
    command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
    E2E_OWN_BUS=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
. "$(dirname "$0")/harness.sh"
launcher=/usr/libexec/at-spi-bus-launcher
client=("/usr/bin/python3" "$e2e_here/access_client.py")
[[ -x $launcher ]] || { echo "SKIP: $launcher is missing (Debian package at-spi2-core)"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "SKIP: pyatspi is missing (Debian package python3-pyatspi)"; exit 77; }

# The names are the German ones the dialog shows by default.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES

launcher_pid=
on_exit() { [[ -n $launcher_pid ]] && kill "$launcher_pid" 2>/dev/null; }
on_fail() { echo "client said: $(cat "$work/client.err" 2>/dev/null)"; }

# ask COMMAND ARGS...: access_client.py's answer on stdout (its complaint in client.err).
ask() { "${client[@]}" "$@" 2>"$work/client.err"; }
# bridge_loaded: whether the program has mapped any part of the bridge.
bridge_loaded() { grep -qE 'stepper-access|libatk|libatk-bridge' "/proc/$stepper_pid/maps"; }
end_stepper() {
    xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool key Escape 2>/dev/null
    stepper_ended
    ((stepper_status == 0)) || fail "stepper ended with status $stepper_status"
}

start_server

# No accessibility bus: nothing of the bridge in the process, nothing on stderr.
start_stepper
shot_until nobus motor @
bridge_loaded && fail "the bridge was loaded without an accessibility bus"
end_stepper
[[ -s $work/stepper.err ]] && fail "stepper printed without a bus: $(cat "$work/stepper.err")"
echo "ok: no bus, no bridge loaded, nothing printed"

"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
until_true bus_up || fail "the accessibility bus did not start: $(cat "$work/launcher.log")"

# NO_AT_BRIDGE=1 turns it off even so.
NO_AT_BRIDGE=1 start_stepper
shot_until off motor @
bridge_loaded && fail "NO_AT_BRIDGE=1 and yet the bridge was loaded"
end_stepper
echo "ok: NO_AT_BRIDGE=1, no bridge loaded"

start_stepper
shot_until start motor @
bridge_loaded || fail "an accessibility bus, and no bridge loaded"
tree=$(ask tree) || fail "no tree of the application"
echo "$tree" | sed 's/^/  /'
# depth|role|name, in this order, each line a child of the last line one level up.
expected="0|application|Schrittmotor Simulation
1|dialog|Schrittmotor Simulation
2|push button|Exit
2|drawing area|Schrittmotor
2|panel|Allgemein
3|label|Geschwindigkeit
3|slider|Geschwindigkeit
3|check box|Mikroschritte
3|label|Magnetstärke
3|slider|Magnetstärke
2|panel|Anzeige
3|check box|Kräfte"
got=$(echo "$tree" | cut -d'|' -f1-3)
[[ $got == "$expected" ]] || fail "the tree is not as expected: $(diff <(echo "$expected") <(echo "$got"))"
echo "$tree" | grep -q '^2|push button|Exit|.*focused' || fail "Exit is not focused at the start"
echo "$tree" | grep -q '^3|check box|Kräfte|.*checked' || fail "Kräfte is not checked at the start"
echo "ok: the tree with its German names and roles"

value=$(ask value Geschwindigkeit) || fail "the speed slider has no value"
[[ $value == "10 3 50" ]] || fail "the speed slider reads '$value', not 10 of 3..50"
echo "ok: Geschwindigkeit reads 10 of 3..50"

# heard KEY EVENT...: the first of the events that the key typed into the dialog raises, as
# "type|role|name|description".
heard() {
    local key=$1
    shift
    rm -f "$work/listening"
    "${client[@]}" listen "$work/listening" "$@" >"$work/heard.out" 2>"$work/client.err" &
    local listener=$!
    until_true test -s "$work/listening" || fail "the event listener did not start"
    xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool key "$key"
    wait "$listener" || fail "no event ($*) after $key"
    cat "$work/heard.out"
}

# The focus moves with Tab and the screen reader is told.
event=$(heard Tab object:state-changed:focused focus:)
[[ $event == *"|slider|Geschwindigkeit|" ]] ||
    fail "Tab gave the event '$event', not the focus of the speed slider"
echo "ok: Tab: $event"

# F1: the help box comes as an alert whose text is read; Escape closes it.
event=$(heard F1 window:activate window:create)
[[ $event == "window:"*"|alert|Hilfe|Tasten im Dialog, im Verlauf und in der Kennlinie: / P   Simulation anhalten"* ]] ||
    fail "F1 gave the event '$event', not an alert with the help text"
echo "ok: F1: ${event:0:80}..."
xdotool key Escape
alert_gone() { ! ask tree | grep -q '|alert|'; }
until_true alert_gone || fail "the help box did not close"

# The drawing's description follows the motor (at most once a second).
changes=$(ask changes Schrittmotor) || fail "the drawing's description did not change"
echo "$changes" | sed 's/^/  /'
[[ $(echo "$changes" | head -n1) == "Rotor bei "*" Grad, "*" U/min, Vollschritte, "*" Schritte verloren"* ]] ||
    fail "the drawing's description is '$(echo "$changes" | head -n1)'"
echo "ok: the drawing's description changed"

# The speed set over AT-SPI: the chart window's readout shows the new period.
ask set Geschwindigkeit 20 || fail "the speed slider could not be set"
value=$(ask value Geschwindigkeit) || fail "the speed slider has no value"
[[ $value == "20 3 50" ]] || fail "the speed slider reads '$value' after setting 20"
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key v
readout=$(ask describe Verlauf "Periode 20 Takte") || fail "the chart window's readout"
echo "ok: set to 20 over AT-SPI, the chart says: $readout"

# "Kräfte" toggled over AT-SPI: the green lines go.
ask action Kräfte || fail "Kräfte could not be toggled"
shot_until noforces noforces @
states=$(ask states Kräfte) || fail "Kräfte has no states"
grep -qw checked <<<"$states" && fail "Kräfte is still checked after the toggle"
echo "ok: Kräfte toggled over AT-SPI, the green lines are gone"

end_stepper
[[ -s $work/stepper.err ]] && fail "stepper printed: $(cat "$work/stepper.err")"
echo "PASS"
