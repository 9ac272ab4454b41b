# Typing into a window of a test's X server, sourced by tests/e2e/harness.sh and by the
# benchmarks that drive the window:
#   send_keys WINDOW KEY...
# types each KEY (xdotool's names: p, ctrl+p, Return) into WINDOW; false when WINDOW did not
# take the focus within e2e_deadline seconds (20 when unset).
#
# Press and release both go through XTEST, never as synthetic events to a window: with
# --window, xdotool sends the release as a synthetic event once the focus has left the window
# between press and release (as when the key opens a message box), the server then keeps the
# key held and drops its next real press. Each key is released first (in case anything left
# it held) and only pressed once WINDOW holds the focus, so that it reaches WINDOW.

e2e_has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# focus_window WINDOW: gives WINDOW the input focus and waits until the server says it has it.
focus_window() {
    local end=$((SECONDS + ${e2e_deadline:-20}))
    until xdotool windowfocus "$1" 2>/dev/null && e2e_has_focus "$1"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

send_keys() {
    local window=$1 key
    shift
    for key in "$@"; do
        xdotool keyup "$key" 2>/dev/null
        focus_window "$window" || return 1
        xdotool keydown "$key" keyup "$key" || return 1
    done
}
