#!/usr/bin/env bash
# Printing and PDF pages on a machine where libcups or cairo cannot be loaded: the program
# opens them only for a job or a page, so everything else runs, and the job or page ends with
# one clear line naming the library. In a mount namespace of its own for each, the test lays
# an empty file over the library as the loader finds it, then runs stepper-trace and the
# dialog's Ctrl+P or Ctrl+S (app_tests' cases for a machine without it).
#   missing_libraries.sh STEPPER_TRACE APP_TESTS
# Exit 0: passed; 77: skipped (not root, or no mount namespace); else failed.
set -uo pipefail
trace=$(realpath "${1:?usage: missing_libraries.sh STEPPER_TRACE APP_TESTS}")
app_tests=$(realpath "${2:?usage: missing_libraries.sh STEPPER_TRACE APP_TESTS}")
fail() { echo "FAIL: $*"; exit 1; }

if [[ -z ${STEPPER_HIDDEN_LIBRARY:-} ]]; then
    [[ $(id -u) -eq 0 ]] || { echo "SKIP: needs root for a mount namespace"; exit 77; }
    unshare --mount true 2>/dev/null || { echo "SKIP: no mount namespace here"; exit 77; }
    for soname in libcups.so.2 libcairo.so.2; do
        STEPPER_HIDDEN_LIBRARY=$soname unshare --mount --propagation private "$0" "$@" || exit 1
    done
    echo "PASS"
    exit 0
fi

soname=$STEPPER_HIDDEN_LIBRARY
file=$(ldconfig -p | awk -v name="$soname" '$1 == name { print $NF; exit }')
[[ -n $file ]] || fail "the loader knows no $soname"
mount --bind /dev/null "$(realpath "$file")" || fail "cannot hide $file"
echo "ok: $soname hidden"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no work folder"

# says WHAT LINE: stepper-trace's stderr is that one line, naming the hidden library.
says() {
    [[ $(wc -l <err) -eq 1 && $(cat err) == "stepper-trace: $2"*"$soname"* ]] ||
        fail "$1: said '$(cat err)'"
    echo "ok: $1: $(cat err)"
}
case $soname in
libcups.so.2)
    "$trace" --ticks 20000000 --print >out 2>err
    [[ $? -eq 1 ]] || fail "print: not refused"
    [[ ! -s out ]] || fail "print: the run began before the print was refused"
    says print "printing needs the CUPS library, which cannot be loaded ("
    "$trace" --ticks 200 --pdf page.pdf >/dev/null 2>err || fail "pdf without libcups: $(cat err)"
    [[ -s page.pdf ]] || fail "pdf without libcups: no page.pdf"
    echo "ok: a PDF page needs no libcups"
    case=CtrlPNoLibcups
    ;;
libcairo.so.2)
    "$trace" --ticks 200 --pdf page.pdf >/dev/null 2>err
    [[ $? -eq 1 ]] || fail "pdf: the page was made without cairo"
    says pdf "cannot write \"page.pdf\": PDF pages need the cairo library, which cannot be loaded ("
    [[ ! -e page.pdf ]] || fail "pdf: a file was left behind"
    "$trace" --ticks 200 --chart chart.png >/dev/null 2>err || fail "png: $(cat err)"
    [[ -s chart.png ]] || fail "png: no chart.png without cairo"
    echo "ok: a PNG chart needs no cairo"
    case=CtrlSNoCairo
    ;;
esac

"$app_tests" --gtest_filter="Keys/StepperOutputKeys.*/*No*" >gtest.log 2>&1 ||
    fail "the dialog's cases: $(tail -n 30 gtest.log)"
grep -q "^\[       OK \] .*/$case " gtest.log || fail "the dialog's $case did not run: $(tail -n 20 gtest.log)"
echo "ok: the dialog's $case names $soname in its box"
