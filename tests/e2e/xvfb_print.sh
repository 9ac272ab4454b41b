#!/usr/bin/env bash
# End-to-end test of Ctrl+S and Ctrl+P in the real window: stepper under Xvfb, printing to a
# CUPS server of its own with a cups-pdf queue.
#   xvfb_print.sh STEPPER SHOTCHECK
# Ctrl+S must leave schrittmotor-*.wmf, .pdf and .png in the current folder and show a message
# box (a second window) that Enter closes; Ctrl+P must print one A4 page into the queue's PDF
# folder and show a box; with the CUPS server gone, Ctrl+P must show a box and print nothing.
# The cups-pdf backend writes as root only, so the test needs root.
# Exit 0: passed; 77: skipped (not root, or a tool is missing); else failed.
. "$(dirname "$0")/cups.sh"
cups_requirements wmf2svg
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/boxes.sh"

queue=StepperTest$$
cups_work=$work
pdf_folder=$work/pdf-$queue
on_exit() { cups_cleanup; }
on_fail() { [[ -f $work/log/error_log ]] && grep '^E' "$work/log/error_log" | tail -3; }
cups_start
cups_queue "$queue"
mkdir -p "$work/cwd"
lpadmin -d "$queue" >/dev/null 2>&1 || fail "lpadmin could not make the queue the default"
echo "ok: CUPS server on $CUPS_SERVER with the default queue $queue"

start_server
cd "$work/cwd" || fail "no work folder"
start_stepper
shot_until start motor @

keys "$wid" ctrl+s
saved() { compgen -G "schrittmotor-*.png" >/dev/null && compgen -G "schrittmotor-*.pdf" >/dev/null &&
    compgen -G "schrittmotor-*.wmf" >/dev/null; }
until_true saved || fail "Ctrl+S left no files: $(ls)"
close_box "Ctrl+S"
wmf2svg --wmf-diagnostics -o saved.svg schrittmotor-*.wmf >wmf.log 2>&1 || fail "libwmf refused the metafile"
pdfinfo schrittmotor-*.pdf | grep -q '(A4)' || fail "the saved PDF is not an A4 page"
echo "ok: Ctrl+S saved $(ls schrittmotor-* | tr '\n' ' ')"

# cups-pdf writes the page where it ends, so it is read until it is whole.
printed_page() {
    page=$(ls -t "$pdf_folder"/Schrittmotor_Simulation*job_*.pdf 2>/dev/null | head -n1)
    [[ -n $page ]] && pdfinfo "$page" >"$work/pdfinfo" 2>&1
}
before=$(ls "$pdf_folder" 2>/dev/null | wc -l)
keys "$wid" ctrl+p
close_box "Ctrl+P"
until_true printed_page || fail "Ctrl+P printed no readable page into $pdf_folder: $(ls "$pdf_folder")"
grep -q '(A4)' "$work/pdfinfo" || fail "the printed page is not A4: $(cat "$work/pdfinfo")"
echo "ok: Ctrl+P printed an A4 page through $queue"

cups_stop
keys "$wid" ctrl+p
# The box tells the outcome once the attempt is over; no server is left to print later.
close_box "Ctrl+P without a CUPS server"
after=$(ls "$pdf_folder" 2>/dev/null | wc -l)
[[ $after -eq $((before + 1)) ]] || fail "a page was printed without a CUPS server"
echo "PASS"
