#!/usr/bin/env bash
# End-to-end test of Ctrl+S and Ctrl+P in the real window: stepper under Xvfb, printing to a
# CUPS server of its own with a cups-pdf queue.
#   xvfb_print.sh STEPPER SHOTCHECK
# Ctrl+S must leave schrittmotor-*.wmf, .pdf and .png in the current folder and show a message
# box (a second window) that Enter closes; Ctrl+P must print one A4 page into the queue's PDF
# folder and show a box; with the CUPS server gone, Ctrl+P must show a box and print nothing.
# The cups-pdf backend writes as root only, so the test needs root.
# Exit 0: passed; 77: skipped (not root, or a tool is missing); else failed.
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ $(id -u) -eq 0 ]] || { echo "SKIP: the cups-pdf backend needs root"; exit 77; }
for tool in cupsd lpadmin pdfinfo wmf2svg; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[[ -r $ppd ]] || { echo "SKIP: printer-driver-cups-pdf is not installed"; exit 77; }
. "$(dirname "$0")/harness.sh"

chmod 755 "$work" # the filters run as lp
cupsd_pid=
queue=StepperTest$$
# The pages of this run go to a folder of its own, never among those of another run at the
# same time (each server numbers its jobs from 1): cups-pdf reads the settings of a device
# cups-pdf:/NAME from /etc/cups/cups-pdf-NAME.conf.
pdf_folder=$work/pdf
pdf_conf=/etc/cups/cups-pdf-$queue.conf
mkdir -p "$pdf_folder"
echo "Out $pdf_folder" >"$pdf_conf" || { echo "SKIP: cannot write $pdf_conf"; exit 77; }
on_exit() {
    [[ -n $cupsd_pid ]] && kill "$cupsd_pid" 2>/dev/null
    rm -f "$pdf_conf"
}
on_fail() { [[ -f $work/log/error_log ]] && grep '^E' "$work/log/error_log" | tail -3; }

# A CUPS server of our own on a socket in the work folder.
mkdir -p "$work"/{conf,spool,cache,state,log,cwd} "$work/tmp"
chmod 1777 "$work/tmp"
cat >"$work/conf/cupsd.conf" <<CONF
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
CONF
cat >"$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
CONF
export CUPS_SERVER=$work/cups.sock
# Its output goes to a file: a server that holds the caller's pipe would never let ctest go.
cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" </dev/null >"$work/log/cupsd" 2>&1 &
cupsd_pid=$!
until_true test -S "$work/cups.sock" || fail "cupsd did not open its socket"
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" -o printer-is-shared=false \
    -o pdftops-renderer-default=pdftocairo >/dev/null 2>&1 || fail "lpadmin could not add the queue"
lpadmin -d "$queue" >/dev/null 2>&1 || fail "lpadmin could not make the queue the default"
echo "ok: CUPS server on $CUPS_SERVER with the default queue $queue"

start_server
cd "$work/cwd" || fail "no work folder"
start_stepper
shot_until start motor @

windows() { xdotool search --onlyvisible --pid "$stepper_pid" 2>/dev/null | wc -l; }
box_shown() { [[ $(windows) -ge 2 ]]; }
box_gone() { [[ $(windows) -eq 1 ]]; }
# enter_to_boxes: Enter to every window of the program but the dialog; true once it is alone.
enter_to_boxes() {
    local box
    for box in $(xdotool search --onlyvisible --pid "$stepper_pid" 2>/dev/null | grep -v "^$wid\$"); do
        xdotool key --window "$box" Return 2>/dev/null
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

xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" ctrl+s
saved() { compgen -G "schrittmotor-*.png" >/dev/null && compgen -G "schrittmotor-*.pdf" >/dev/null &&
    compgen -G "schrittmotor-*.wmf" >/dev/null; }
until_true saved || fail "Ctrl+S left no files: $(ls)"
close_box "Ctrl+S"
wmf2svg --wmf-diagnostics -o saved.svg schrittmotor-*.wmf >wmf.log 2>&1 || fail "libwmf refused the metafile"
pdfinfo schrittmotor-*.pdf | grep -q '(A4)' || fail "the saved PDF is not an A4 page"
echo "ok: Ctrl+S saved $(ls schrittmotor-* | tr '\n' ' ')"

printed() { compgen -G "$pdf_folder/Schrittmotor_Simulation*job_*.pdf" >/dev/null; }
before=$(ls "$pdf_folder" 2>/dev/null | wc -l)
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" ctrl+p
close_box "Ctrl+P"
until_true printed || fail "Ctrl+P printed nothing into $pdf_folder"
page=$(ls -t "$pdf_folder"/Schrittmotor_Simulation*job_*.pdf | head -n1)
pdfinfo "$page" | grep -q '(A4)' || fail "the printed page is not A4"
echo "ok: Ctrl+P printed an A4 page through $queue"

kill "$cupsd_pid" 2>/dev/null
wait "$cupsd_pid" 2>/dev/null
cupsd_pid=
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" ctrl+p
# The box tells the outcome once the attempt is over; no server is left to print later.
close_box "Ctrl+P without a CUPS server"
after=$(ls "$pdf_folder" 2>/dev/null | wc -l)
[[ $after -eq $((before + 1)) ]] || fail "a page was printed without a CUPS server"
echo "PASS"
