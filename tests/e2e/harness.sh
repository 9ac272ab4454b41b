# The end-to-end harness, sourced by the window tests of tests/e2e:
#   . harness.sh STEPPER SHOTCHECK
# It starts an X server of its own (Xvfb -displayfd picks a free display), runs the program
# under it, takes pictures of its window and looks at them with shotcheck. Every wait polls
# until a deadline instead of sleeping a fixed time, so that a loaded machine only makes a
# test slower, never failing. Everything it started is stopped on exit.
# A test exits 0 when it passed, 77 when a tool is missing (skipped), 1 when it failed.
set -uo pipefail

e2e_stepper=$(realpath "${1:?usage: TEST STEPPER SHOTCHECK}")
e2e_shotcheck=$(realpath "${2:?usage: TEST STEPPER SHOTCHECK}")
e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$e2e_here/keys.sh"
# ImageMagick's own path: another `import` may come first on the PATH.
e2e_import=/usr/bin/import
# Seconds any one wait may take before the test fails.
e2e_deadline=${E2E_DEADLINE:-20}

for tool in Xvfb xdotool "$e2e_import"; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

work=$(mktemp -d)
e2e_xvfb_pid=
stepper_pid=
wid=
# A test may define on_exit (more to stop or remove, run first) and on_fail (more to show).
e2e_cleanup() {
    declare -F on_exit >/dev/null && on_exit
    [[ -n $stepper_pid ]] && kill "$stepper_pid" 2>/dev/null
    [[ -n $e2e_xvfb_pid ]] && kill "$e2e_xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if [[ -n ${E2E_KEEP:-} ]]; then echo "pictures kept in $work"; else rm -rf "$work"; fi
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*"
    declare -F on_fail >/dev/null && on_fail
    if [[ -n $stepper_pid ]]; then # SIGTERM closes the dialog, which prints its figures
        kill "$stepper_pid" 2>/dev/null
        wait "$stepper_pid" 2>/dev/null
        stepper_pid=
        echo "stepper said: $(cat "$work/stepper.out" "$work/stepper.err" 2>/dev/null)"
    fi
    exit 1
}

# until_true COMMAND...: runs COMMAND every 50 ms until it succeeds (0) or the deadline has
# passed (1).
until_true() {
    local end=$((SECONDS + e2e_deadline))
    while ! "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
    return 0
}

# start_server [XVFB_ARGS...]: an X server of our own (1280 x 1024 unless e2e_screen says
# otherwise); DISPLAY names it from then on.
start_server() {
    Xvfb -displayfd 3 -screen 0 "${e2e_screen:-1280x1024x24}" -nolisten tcp "$@" \
        3>"$work/display" 2>"$work/xvfb.log" &
    e2e_xvfb_pid=$!
    until_true test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(head -n1 "$work/display")
    unset WAYLAND_DISPLAY
}

# start_stepper ARGS...: the program on our server; wid is its window once it is shown.
start_stepper() {
    # In sanitizer builds: what libdbus (started by SDL) keeps until exit is not ours.
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$e2e_here/lsan.supp" \
        "$e2e_stepper" "$@" >"$work/stepper.out" 2>"$work/stepper.err" &
    stepper_pid=$!
    wid=$(timeout "$e2e_deadline" xdotool search --sync --onlyvisible --pid "$stepper_pid" \
        2>/dev/null | head -n1)
    [[ -n $wid ]] || fail "no window of stepper appeared: $(cat "$work/stepper.err")"
}

# shot NAME: a picture of the window now, as $work/NAME.png.
shot() {
    $e2e_import -window "$wid" "$work/$1.png" 2>"$work/import.err" ||
        fail "import could not take $1: $(cat "$work/import.err")"
}
# shot_until NAME CHECK...: takes picture NAME until "shotcheck CHECK" holds for it, where a
# lone @ in CHECK stands for the picture.
e2e_shot_holds() {
    local name=$1 arg
    shift
    shot "$name"
    local args=()
    for arg in "$@"; do [[ $arg == @ ]] && args+=("$work/$name.png") || args+=("$arg"); done
    "$e2e_shotcheck" "${args[@]}" >/dev/null
}
shot_until() {
    local name=$1
    shift
    until_true e2e_shot_holds "$name" "$@" || {
        local args=() arg
        for arg in "$@"; do [[ $arg == @ ]] && args+=("$work/$name.png") || args+=("$arg"); done
        fail "shotcheck ${args[*]} did not hold within $e2e_deadline s ($("$e2e_shotcheck" "${args[@]}"))"
    }
    echo "ok: $name: $*"
}
# check ARGS...: "shotcheck ARGS" must hold now.
check() {
    local out
    out=$("$e2e_shotcheck" "$@") || fail "shotcheck $* ($out)"
    echo "ok: $1 ${*:2} -> $out"
}
# where NAME REGION: the centre of REGION in picture NAME, "x y" in window pixels.
where() { "$e2e_shotcheck" where "$work/$1.png" "$2"; }

# keys WINDOW KEY...: types each KEY into WINDOW as a user does (send_keys of keys.sh: once
# WINDOW has the keyboard focus, press and release through XTEST). The tests send every key
# through here.
keys() {
    send_keys "$@" ||
        fail "window $1 did not get the keyboard focus for $2 (it is on $(xdotool getwindowfocus 2>&1))"
}

# pointer: the pointer in window pixels, "x y".
pointer() {
    local X Y x y
    eval "$(xdotool getmouselocation --shell)"
    x=$X y=$Y
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo $((x - X)) $((y - Y))
}

# stepper_ended: the program is gone; its exit status in $stepper_status.
e2e_gone() { ! kill -0 "$stepper_pid" 2>/dev/null; }
stepper_ended() {
    until_true e2e_gone || fail "stepper still runs $e2e_deadline s later"
    wait "$stepper_pid"
    stepper_status=$?
    stepper_pid=
}
