#!/usr/bin/env bash
# End-to-end test of the program's manners on a desktop: stepper under Xvfb, with no window
# manager or with openbox, started by the test.
#   xvfb_windows.sh STEPPER SHOTCHECK none|openbox
# V opens "Verlauf" beside the dialog, clear of it, and the keyboard focus stays in the dialog:
# Ctrl+S then saves the motor's drawing (schrittmotor-*). A message box gives the focus back
# when it closes: after F1 and Return, P pauses (the picture freezes) with no click, and the
# titles of both windows say so until P again. After a click into "Verlauf", Ctrl+S saves
# its charts (verlauf-*); moved, closed and opened again, it comes back where it was moved to.
# With STEPPER_DPI=192 on the 1280 x 1024 screen the window with its frame lies inside the
# screen.
# Exit 0: passed; 77: skipped (a tool is missing); else failed.
. "$(dirname "$0")/harness.sh"
manager=${3:?usage: xvfb_windows.sh STEPPER SHOTCHECK none|openbox}
for tool in xprop; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [[ $manager == openbox ]] && ! command -v openbox >/dev/null; then
    echo "SKIP: openbox is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
unset STEPPER_DPI

start_server
wm_pid=
on_exit() { [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null; }
if [[ $manager == openbox ]]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    until_true wm_runs || fail "openbox did not start: $(cat "$work/openbox.log")"
fi

# geometry WINDOW: "x y width height" of the window's client area on the screen.
geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}
# frame WINDOW: "left top right bottom" of the window with the frame a window manager put
# around it (_NET_FRAME_EXTENTS: left, right, top, bottom), on the screen.
frame() {
    local x y w h l=0 r=0 t=0 b=0 extents
    read -r x y w h < <(geometry "$1")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
    [[ -n $extents ]] && read -r l r t b <<<"$extents"
    echo $((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))
}
# The program's shown windows other than the dialog, and other than Verlauf ($chart).
chart=
others() { xdotool search --onlyvisible --pid "$stepper_pid" 2>/dev/null | grep -vx "$wid"; }
boxes() { others | grep -vx "${chart:-none}"; }
no_chart() { ! others | grep -qx "$chart"; }
box_up() { box=$(boxes | head -n1) && [[ -n $box ]]; }
no_box() { [[ -z $(boxes) ]]; }
# A message box (about `$1`) is up and gets the focus; Return closes it.
close_box() {
    until_true box_up || fail "no message box appeared ($1)"
    keys "$box" Return
    until_true no_box || fail "the message box is still there"
    echo "ok: a message box ($1) came and went"
}
saved() { compgen -G "$work/files/$1-*.png" >/dev/null; }

mkdir -p "$work/files"
cd "$work/files" || fail "no folder for the files"
STEPPER_DPI=96 start_stepper
shot_until start motor @
until_true focus_is "$wid" || fail "the dialog did not get the keyboard focus"

# V: "Verlauf" beside the dialog, over no part of it; the focus stays in the dialog.
keys "$wid" v
until_true box_up || fail "V opened no second window"
chart=$box
[[ $(xdotool getwindowname "$chart") == Verlauf ]] || fail "the second window is not Verlauf"
read -r dl dt dr db < <(frame "$wid")
read -r cl ct cr cb < <(frame "$chart")
echo "dialog's frame: $dl $dt $dr $db; Verlauf's: $cl $ct $cr $cb"
((cl >= dr || cr <= dl || ct >= db || cb <= dt)) || fail "Verlauf lies over the dialog"
((cl >= 0 && ct >= 0 && cr <= 1280 && cb <= 1024)) || fail "Verlauf is not on the screen"
sleep 0.3 # a focus moved late would have moved by now (Ctrl+S below would notice it too)
focus_is "$wid" || fail "the focus went to $(xdotool getwindowfocus) with V"
echo "ok: V opened Verlauf beside the dialog, the focus stayed in the dialog"

# Ctrl+S in the dialog: the motor's drawing.
keys "$wid" ctrl+s
until_true saved schrittmotor || fail "Ctrl+S saved no schrittmotor-*.png"
close_box "saved"
saved verlauf && fail "Ctrl+S in the dialog saved the charts"
echo "ok: Ctrl+S in the dialog saved $(cd "$work/files" && echo schrittmotor-*.png)"

# F1, Return: the focus is back in the dialog, so P pauses without a click.
keys "$wid" F1
close_box "help"
until_true focus_is "$wid" || fail "the focus did not come back to the dialog"
title=$(xdotool getwindowname "$wid")
keys "$wid" p
paused_now() {
    shot paused1
    sleep 0.2
    shot paused1b
    "$e2e_shotcheck" same "$work/paused1.png" "$work/paused1b.png" graphic >/dev/null
}
until_true paused_now || fail "the drawing did not stop after F1, Return, P"
sleep 0.5
shot paused2
check same "$work/paused1.png" "$work/paused2.png" graphic
paused_title() { [[ $(xdotool getwindowname "$wid") == "$title – angehalten" ]]; }
until_true paused_title || fail "the title while paused is '$(xdotool getwindowname "$wid")'"
[[ $(xdotool getwindowname "$chart") == "Verlauf – angehalten" ]] ||
    fail "Verlauf's title while paused is '$(xdotool getwindowname "$chart")'"
echo "ok: paused, the picture froze, the titles say so"
keys "$wid" p
running_title() { [[ $(xdotool getwindowname "$wid") == "$title" ]]; }
until_true running_title || fail "the title after P again is '$(xdotool getwindowname "$wid")'"
[[ $(xdotool getwindowname "$chart") == Verlauf ]] || fail "Verlauf's title stayed"
shot_until running changed "$work/paused2.png" @ graphic
echo "ok: P again, running, the titles are back"

# A click into Verlauf gives it the focus; Ctrl+S there saves the charts.
xdotool mousemove --window "$chart" 320 200 click 1
until_true focus_is "$chart" || fail "a click into Verlauf did not give it the focus"
keys "$chart" ctrl+s
until_true saved verlauf || fail "Ctrl+S in Verlauf saved no verlauf-*.png"
close_box "saved"
until_true focus_is "$chart" || fail "the focus did not come back to Verlauf"
echo "ok: after a click into Verlauf, Ctrl+S saved $(cd "$work/files" && echo verlauf-*.png)"

# Moved, closed with V and opened again: Verlauf comes back where it was moved to, and the
# keys went back to the dialog when it closed.
read -r ox oy _ < <(geometry "$chart")
xdotool windowmove --sync "$chart" 620 380 || fail "xdotool could not move Verlauf"
moved_to() { read -r x y _ < <(geometry "$chart") && ((x == $1 && y == $2)); }
moved() { read -r mx my _ < <(geometry "$chart") && ((mx != ox || my != oy)); }
until_true moved || fail "Verlauf did not move from $ox $oy"
keys "$chart" v
until_true no_chart || fail "V in Verlauf did not close it"
keys "$wid" v
until_true box_up || fail "V opened no second window again"
chart=$box
until_true moved_to "$mx" "$my" ||
    fail "Verlauf opened again at $(geometry "$chart"), not where it was moved ($mx $my)"
echo "ok: Verlauf opened again where it was moved to ($mx $my)"

kill "$stepper_pid"
stepper_ended

# At 192 dpi on this screen the dialog shrinks to fit, its frame inside the screen.
STEPPER_DPI=192 start_stepper
shot_until big motor @
# (A window manager may still be placing the frame: its final place is what counts.)
on_screen() {
    read -r l t r b < <(frame "$wid")
    ((l >= 0 && t >= 0 && r <= 1280 && b <= 1024))
}
until_true on_screen || fail "the window's frame $l $t $r $b is not inside the screen"
echo "at STEPPER_DPI=192: the frame is $l $t $r $b on a 1280 x 1024 screen"
kill "$stepper_pid"
stepper_ended
echo "PASS"
