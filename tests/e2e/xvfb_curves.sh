#!/usr/bin/env bash
# End-to-end test of K in the real window: stepper under Xvfb.
#   xvfb_curves.sh STEPPER SHOTCHECK
# K opens a third window, "Kennlinie"; once the curves are computed they show (the purple
# curves of strength 3 appear); a click in the speed slider's channel moves the operating
# point inside the plot while the curves stay; K again closes the window.
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
. "$(dirname "$0")/harness.sh"
compare=/usr/bin/compare
convert=/usr/bin/convert
for tool in "$compare" "$convert"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# The whole table of one mode may take a while on a small, loaded machine.
e2e_deadline=$((e2e_deadline * 3))

# Room beside the dialog, so that the new window leaves the sliders in reach.
e2e_screen=1920x1200x24
start_server
start_stepper

# A key typed into the dialog, through the harness's keys (it waits for the focus and
# releases what it pressed).
press() {
    xdotool windowfocus "$wid" 2>/dev/null
    keys "$wid" "$1"
}
snap() { $e2e_import -window "$1" "$work/$2.png" || fail "import could not take $2"; }
# Pixels of the colour in a picture.
count_colour() {
    $convert "$work/$1.png" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format "%[fx:round(mean*w*h)]" info:
}
# Pixels that differ between two pictures below the title and status lines (the plot).
plot_differs() {
    $convert "$work/$1.png" -crop +0+44 +repage "$work/$1-plot.png"
    $convert "$work/$2.png" -crop +0+44 +repage "$work/$2-plot.png"
    $compare -metric AE "$work/$1-plot.png" "$work/$2-plot.png" null: 2>&1 | cut -d' ' -f1
}

shot_until start motor @

press k
others() { xdotool search --onlyvisible --pid "$stepper_pid" 2>/dev/null | grep -vx "$wid"; }
curves_shown() { curves=$(others | head -n1) && [[ -n $curves ]]; }
until_true curves_shown || fail "K opened no window"
name=$(xdotool getwindowname "$curves")
[[ $name == Kennlinie ]] || fail "the window is called '$name', not 'Kennlinie'"
echo "ok: K opened \"Kennlinie\""

purple='rgb(128,0,128)'
computed() {
    snap "$curves" curves1
    purples=$(count_colour curves1 "$purple")
    ((${purples:-0} > 400))
}
until_true computed || fail "no curves in \"Kennlinie\" (${purples:-?} purple pixels)"
echo "ok: the curves are shown ($purples pixels of strength 3)"

# The speed slider one page to the right: a longer period, the point moves to the left.
read -r sx sy < <(where start speed-end)
xdotool mousemove --window "$wid" "$sx" "$sy" click 1
moved() {
    snap "$curves" curves2
    changes=$(plot_differs curves1 curves2)
    ((${changes:-0} > 0))
}
until_true moved || fail "the operating point did not move with the speed slider"
after=$(count_colour curves2 "$purple")
((after > 400)) || fail "the curves went when the slider moved ($after purple pixels)"
echo "ok: the operating point moved ($changes pixels of the plot)"

press k
no_curves() { [[ -z $(others) ]]; }
until_true no_curves || fail "\"Kennlinie\" is still there after the second K"
echo "ok: K closed it"

press Escape
stepper_ended
((stepper_status == 0)) || fail "stepper ended with status $stepper_status"
echo "PASS"
