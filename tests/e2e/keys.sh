# Typing into a window of a test's X server, sourced by tests/e2e/harness.sh and by the
# benchmarks that drive the window:
#   send_keys WINDOW KEY...
# types each KEY (xdotool's names: p, ctrl+p, Return) into WINDOW as a user does: once WINDOW
# holds the keyboard focus (keys go where the focus is; the focus is the program's business,
# so it is waited for, never moved), each key goes down and comes up again before the next.
# False when WINDOW did not get the focus within e2e_deadline seconds (20 when unset).
#
# Press and release both go through XTEST, never as synthetic events to a window: with
# --window, xdotool sends the release as a synthetic event once the focus has left the window
# between press and release (as when the key opens a message box), the server then keeps the
# key held and drops its next real press. Each key is also released first, in case anything
# left it held.

# focus_is WINDOW: the X keyboard focus is on WINDOW now.
focus_is() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# focus_window WINDOW: moves the focus to WINDOW, as a click would, and waits until the server
# says it is there (for the benchmarks; the tests leave the focus to the program).
focus_window() {
    local end=$((SECONDS + ${e2e_deadline:-20}))
    until xdotool windowfocus "$1" 2>/dev/null && focus_is "$1"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

send_keys() {
    local window=$1 key end
    shift
    for key in "$@"; do
        xdotool keyup "$key" 2>/dev/null
        end=$((SECONDS + ${e2e_deadline:-20}))
        until focus_is "$window"; do
            ((SECONDS < end)) || return 1
            sleep 0.05
        done
        xdotool keydown "$key" keyup "$key" || return 1
    done
}
