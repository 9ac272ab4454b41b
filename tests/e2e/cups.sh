# A CUPS server of a test's own, sourced by the printing tests:
#   cups_work=FOLDER; . cups.sh
# cups_start starts cupsd on a socket in $cups_work (no port, so parallel runs never meet) and
# points CUPS_SERVER at it; cups_queue adds a cups-pdf queue whose pages land in a folder of
# its own. The cups-pdf backend writes as root only, so the tests need root; cups_requirements
# exits 77 (skipped) when that or a tool is missing. cups_cleanup stops the server and removes
# the queues' settings; a test calls it from its exit trap.
cups_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
cups_pid=
cups_confs=()

cups_requirements() {
    [[ $(id -u) -eq 0 ]] || { echo "SKIP: the cups-pdf backend needs root"; exit 77; }
    local tool
    for tool in cupsd lpadmin cupsreject pdfinfo pdftoppm "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    [[ -r $cups_ppd ]] || { echo "SKIP: printer-driver-cups-pdf is not installed"; exit 77; }
}

# cups_poll COMMAND...: runs COMMAND every 50 ms until it succeeds or 20 s have passed.
cups_poll() {
    local end=$((SECONDS + 20))
    while ! "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

cups_fail() {
    echo "FAIL: $*"
    [[ -f $cups_work/log/error_log ]] && grep '^E' "$cups_work/log/error_log" | tail -3
    exit 1
}

cups_start() {
    chmod 755 "$cups_work" # the filters run as lp
    mkdir -p "$cups_work"/{conf,spool,cache,state,log,tmp}
    chmod 1777 "$cups_work/tmp"
    cat >"$cups_work/conf/cupsd.conf" <<CONF
Listen $cups_work/cups.sock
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
    cat >"$cups_work/conf/cups-files.conf" <<CONF
ServerRoot $cups_work/conf
RequestRoot $cups_work/spool
CacheDir $cups_work/cache
StateDir $cups_work/state
TempDir $cups_work/tmp
ErrorLog $cups_work/log/error_log
AccessLog $cups_work/log/access_log
PageLog $cups_work/log/page_log
SystemGroup root
CONF
    export CUPS_SERVER=$cups_work/cups.sock
    # Its output goes to a file: a server that holds the caller's pipe would never let ctest go.
    cupsd -f -c "$cups_work/conf/cupsd.conf" -s "$cups_work/conf/cups-files.conf" \
        </dev/null >"$cups_work/log/cupsd" 2>&1 &
    cups_pid=$!
    cups_poll test -S "$CUPS_SERVER" || cups_fail "cupsd did not open its socket"
    cups_poll lpstat -r >/dev/null 2>&1 || cups_fail "cupsd does not answer"
}

# cups_queue NAME [LPADMIN OPTIONS...]: a cups-pdf queue NAME whose pages land in
# $cups_work/pdf-NAME (cups-pdf reads the settings of a device cups-pdf:/NAME from
# /etc/cups/cups-pdf-NAME.conf, so each run's pages stay apart though every server numbers its
# jobs from 1).
cups_queue() {
    local name=$1
    shift
    mkdir -p "$cups_work/pdf-$name"
    cups_confs+=("/etc/cups/cups-pdf-$name.conf")
    echo "Out $cups_work/pdf-$name" >"/etc/cups/cups-pdf-$name.conf" ||
        { echo "SKIP: cannot write /etc/cups/cups-pdf-$name.conf"; exit 77; }
    lpadmin -p "$name" -E -v "cups-pdf:/$name" -P "$cups_ppd" -o printer-is-shared=false \
        -o pdftops-renderer-default=pdftocairo "$@" >/dev/null 2>&1 ||
        cups_fail "lpadmin could not add the queue $name"
}

# cups_pages NAME: how many pages queue NAME has printed.
cups_pages() { ls "$cups_work/pdf-$1" 2>/dev/null | wc -l; }

cups_stop() {
    if [[ -n $cups_pid ]]; then
        kill -CONT "$cups_pid" 2>/dev/null
        kill "$cups_pid" 2>/dev/null
        wait "$cups_pid" 2>/dev/null
        cups_pid=
    fi
}

cups_cleanup() {
    cups_stop
    [[ ${#cups_confs[@]} -gt 0 ]] && rm -f "${cups_confs[@]}"
}
