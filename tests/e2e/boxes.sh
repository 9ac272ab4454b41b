# Message boxes of the program under test, for the window tests that source harness.sh first:
#   . boxes.sh
# A box is any shown window of the program other than the dialog ($wid).
e2e_windows() { xdotool search --onlyvisible --pid "$stepper_pid" 2>/dev/null | wc -l; }
box_shown() { [[ $(e2e_windows) -ge 2 ]]; }
box_gone() { [[ $(e2e_windows) -eq 1 ]]; }
# enter_to_boxes: Enter to every window of the program but the dialog; true once it is alone.
enter_to_boxes() {
    local box
    for box in $(xdotool search --onlyvisible --pid "$stepper_pid" 2>/dev/null | grep -vx "$wid"); do
        # Through keys.sh: a box that went away meanwhile never leaves Return held.
        send_keys "$box" Return
    done
    sleep 0.1
    box_gone
}
# close_box WHAT: a message box is there; Enter closes it and the dialog is alone again.
close_box() {
    until_true box_shown || fail "no message box after $1"
    until_true enter_to_boxes || fail "Enter did not close the message box after $1"
    kill -0 "$stepper_pid" 2>/dev/null || fail "the program ended after $1"
    echo "ok: a message box after $1, closed with Enter"
}
