#!/usr/bin/env bash
# End-to-end test of Ctrl+S and Ctrl+P in the real window: stepper under its own Xvfb server,
# printing to a CUPS server of its own with a cups-pdf queue.
#   xvfb_print.sh STEPPER
# Ctrl+S must leave schrittmotor-*.wmf, .pdf and .png in the current folder and show a message
# box (a second window) that Enter closes; Ctrl+P must print one A4 page into the queue's PDF
# folder and show a box; with the CUPS server gone, Ctrl+P must show a box and print nothing.
# The cups-pdf backend writes as root only, so the test needs root.
# Exit 0: passed; 77: skipped (not root, or a tool is missing); else failed.
set -uo pipefail

stepper=${1:?usage: xvfb_print.sh STEPPER}
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

[[ $(id -u) -eq 0 ]] || { echo "SKIP: the cups-pdf backend needs root"; exit 77; }
for tool in xvfb-run xdotool cupsd lpadmin pdfinfo wmf2svg; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[[ -r $ppd ]] || { echo "SKIP: printer-driver-cups-pdf is not installed"; exit 77; }
if [[ -z ${XVFB_PRINT_INSIDE:-} ]]; then
    XVFB_PRINT_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
chmod 755 "$work"
pid=
cupsd_pid=
queue=StepperTest$$
# cups-pdf puts the pages of root's jobs into root's home (its Debian configuration).
pdf_folder=$(getent passwd root | cut -d: -f6)/PDF
made_folder=
[[ -d $pdf_folder ]] || made_folder=yes
touch "$work/started"
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    [[ -n $cupsd_pid ]] && kill "$cupsd_pid" 2>/dev/null
    wait 2>/dev/null
    # The pages this test printed, and the folder when cups-pdf made it for them.
    [[ -d $pdf_folder ]] && find "$pdf_folder" -maxdepth 1 -newer "$work/started" -type f -delete
    [[ -n $made_folder ]] && rmdir "$pdf_folder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [[ -f $work/log/error_log ]] && grep '^E' "$work/log/error_log" | tail -3; exit 1; }

# A CUPS server of our own on a socket in the work folder.
mkdir -p "$work"/{conf,spool,cache,state,log,cwd} "$work/tmp"
chmod 1777 "$work/tmp" # the filters run as lp
cat >"$work/conf/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel info
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
cat >"$work/conf/cups-files.conf" <<EOF
ServerRoot $work/conf
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
EOF
export CUPS_SERVER=$work/cups.sock
# Its output goes to a file: a server that holds the caller's pipe would never let ctest go.
cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" </dev/null >"$work/log/cupsd" 2>&1 &
cupsd_pid=$!
for _ in $(seq 50); do [[ -S $work/cups.sock ]] && break; sleep 0.1; done
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o printer-is-shared=false \
    -o pdftops-renderer-default=pdftocairo >/dev/null 2>&1 || fail "lpadmin could not add the queue"
lpadmin -d "$queue" >/dev/null 2>&1 || fail "lpadmin could not make the queue the default"
echo "ok: CUPS server on $CUPS_SERVER with the default queue $queue"

cd "$work/cwd" || fail "no work folder"
"$stepper" >"$work/out" 2>"$work/err" &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
[[ -n $wid ]] || fail "no stepper window: $(cat "$work/err")"
sleep 0.5

windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# wait_for SECONDS CONDITION...: true once the condition holds.
wait_for() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}
box_shown() { [[ $(windows) -ge 2 ]]; }
box_gone() { [[ $(windows) -eq 1 ]]; }
# close_box WHAT: a message box is there; Enter closes it and the dialog is alone again.
close_box() {
    wait_for 10 box_shown || fail "no message box after $1"
    local box
    for _ in $(seq 20); do
        for box in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -v "^$wid\$"); do
            xdotool key --window "$box" Return 2>/dev/null
        done
        wait_for 1 box_gone && break
    done
    box_gone || fail "Enter did not close the message box after $1"
    kill -0 "$pid" 2>/dev/null || fail "the program ended after $1"
    echo "ok: a message box after $1, closed with Enter"
}

xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" ctrl+s
saved() { compgen -G "schrittmotor-*.png" >/dev/null && compgen -G "schrittmotor-*.pdf" >/dev/null &&
    compgen -G "schrittmotor-*.wmf" >/dev/null; }
wait_for 10 saved || fail "Ctrl+S left no files: $(ls)"
close_box "Ctrl+S"
wmf2svg --wmf-diagnostics -o saved.svg schrittmotor-*.wmf >wmf.log 2>&1 || fail "libwmf refused the metafile"
pdfinfo schrittmotor-*.pdf | grep -q '(A4)' || fail "the saved PDF is not an A4 page"
echo "ok: Ctrl+S saved $(ls schrittmotor-* | tr '\n' ' ')"

printed() { compgen -G "$pdf_folder/Schrittmotor_Simulation*job_*.pdf" >/dev/null; }
before=$(ls "$pdf_folder" 2>/dev/null | wc -l)
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" ctrl+p
close_box "Ctrl+P"
wait_for 15 printed || fail "Ctrl+P printed nothing into $pdf_folder"
page=$(ls -t "$pdf_folder"/Schrittmotor_Simulation*job_*.pdf | head -n1)
pdfinfo "$page" | grep -q '(A4)' || fail "the printed page is not A4"
echo "ok: Ctrl+P printed an A4 page through $queue"

kill "$cupsd_pid" 2>/dev/null
wait "$cupsd_pid" 2>/dev/null
cupsd_pid=
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" ctrl+p
close_box "Ctrl+P without a CUPS server"
sleep 0.5
after=$(ls "$pdf_folder" 2>/dev/null | wc -l)
[[ $after -eq $((before + 1)) ]] || fail "a page was printed without a CUPS server"
echo "PASS"
