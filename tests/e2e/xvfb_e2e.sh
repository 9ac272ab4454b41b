#!/usr/bin/env bash
# End-to-end test of the real window: stepper under Xvfb, driven with xdotool, looked at with
# shotcheck. The slider drag, the force lines going and coming back, Escape ending the run.
#   xvfb_e2e.sh STEPPER SHOTCHECK
# Exit 0: passed; 77: skipped (a tool is missing); anything else: failed.
. "$(dirname "$0")/harness.sh"

start_server
start_stepper --stats

shot_until start motor @
# The motor turns: a later picture differs in the drawing.
shot_until later changed "$work/start.png" @ graphic

# The strength slider: drag its thumb to the right end.
read -r tx ty < <(where later strength-thumb)
read -r ex ey < <(where later strength-end)
xdotool mousemove --window "$wid" "$tx" "$ty" sleep 0.05 mousedown 1 sleep 0.05 \
    mousemove --window "$wid" $(((tx + ex) / 2)) "$ty" sleep 0.05 \
    mousemove --window "$wid" "$ex" "$ey" sleep 0.05 mouseup 1
shot_until dragged changed "$work/later.png" @ strength-end-thumb

# "Kräfte" off: the green lines go and stay away while the motor turns; on again: they come
# back.
read -r fx fy < <(where later forces)
xdotool mousemove --window "$wid" "$fx" "$fy" click 1
shot_until noforces noforces @
shot_until noforces2 changed "$work/noforces.png" @ graphic
check noforces "$work/noforces2.png"
xdotool mousemove --window "$wid" "$fx" "$fy" click 1
shot_until forces motor @

# Escape ends the dialog and the process, with status 0.
keys "$wid" Escape
stepper_ended
[[ $stepper_status -eq 0 ]] || fail "stepper ended with status $stepper_status: $(cat "$work/stepper.err")"
echo "ok: Escape ended stepper with status 0; $(cat "$work/stepper.out")"
echo "PASS"
