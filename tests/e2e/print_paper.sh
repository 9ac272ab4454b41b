#!/usr/bin/env bash
# The paper goes with the print job: stepper-trace --print through queues whose default paper
# is the other one (an A4 queue gets Letter pages and a Letter queue A4 pages, upright and
# turned) must print the requested paper with the drawing at its true size: its ink measures
# the same as on the page that --pdf writes, within 0.5 %, and the sheet is the one asked for.
#   print_paper.sh STEPPER_TRACE
# Exit 0: passed; 77: skipped (not root, or a tool is missing); else failed.
set -uo pipefail
trace=$(realpath "${1:?usage: print_paper.sh STEPPER_TRACE}")
convert=/usr/bin/convert
here=$(dirname "$0")
. "$here/cups.sh"
cups_requirements "$convert"

cups_work=$(mktemp -d)
trap 'cups_cleanup; rm -rf "$cups_work"' EXIT
fail() { cups_fail "$@"; }
cups_start
a4=StepperA4$$
letter=StepperLetter$$
cups_queue "$a4" -o PageSize=A4
cups_queue "$letter" -o PageSize=Letter

# ink FILE.pdf: "width height" in pixels of what is drawn on the page at 150 dpi, and the
# page's paper name as pdfinfo gives it.
ink() {
    pdftoppm -r 150 -singlefile -png "$1" "$cups_work/ink" || return 1
    "$convert" "$cups_work/ink.png" -threshold 50% -format '%@\n' info: | sed 's/[+x]/ /g' |
        awk '{ print $1, $2 }'
}
paper() { pdfinfo "$1" | sed -n 's/^Page size:.*(\(.*\))$/\1/p' | tr '[:upper:]' '[:lower:]'; }
# same_size A B: two "width height" pairs agree within 0.5 %.
same_size() {
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q)
        for (i = 1; i <= 2; ++i) { d = p[i] - q[i]; if (d < 0) d = -d; if (d > 0.005 * q[i]) exit 1 }
        exit !(q[1] > 100 && q[2] > 100) }'
}
job_done() { local f=$1; [[ -f $f ]] && pdfinfo "$f" >/dev/null 2>&1; }

# QUEUE PAPER [--landscape]
cases=("$a4 letter" "$letter a4" "$a4 letter --landscape" "$letter a4 --landscape")
for c in "${cases[@]}"; do
    read -r queue size turn <<<"$c"
    options=(--ticks 200 --paper "$size" ${turn:+"$turn"})
    "$trace" "${options[@]}" --pdf "$cups_work/direct.pdf" >/dev/null ||
        fail "stepper-trace ${options[*]} --pdf wrote no page"
    before=$(cups_pages "$queue")
    "$trace" "${options[@]}" --print "$queue" >/dev/null 2>"$cups_work/err" ||
        fail "stepper-trace ${options[*]} --print $queue: $(cat "$cups_work/err")"
    printed_page() {
        [[ $(cups_pages "$queue") -gt $before ]] &&
            job_done "$(ls -t "$cups_work/pdf-$queue"/*.pdf | head -n1)"
    }
    cups_poll printed_page || fail "nothing printed through $queue for ${options[*]}"
    page=$(ls -t "$cups_work/pdf-$queue"/*.pdf | head -n1)
    [[ $(paper "$page") == "$size" ]] ||
        fail "${options[*]} through $queue printed on $(paper "$page"), not $size"
    expected=$(ink "$cups_work/direct.pdf") || fail "pdftoppm could not read the --pdf page"
    measured=$(ink "$page") || fail "pdftoppm could not read the printed page"
    # (A turned page comes back as an upright sheet with the drawing turned on it; the motor's
    # box is square, so its sides compare either way.)
    same_size "$measured" "$expected" ||
        fail "${options[*]} through $queue: the drawing measures $measured px, $expected px on the --pdf page"
    echo "ok: ${options[*]} through a queue of the other paper: $size, drawing $measured px ($expected px on the --pdf page)"
done
echo "PASS"
