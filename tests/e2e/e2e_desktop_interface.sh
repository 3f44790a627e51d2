#!/usr/bin/env bash
# The real program's D-Bus interface called the way any program sharing the session bus may
# call it: an oversized activation token or start-up id, a file to open and an unknown action
# are refused with an error; resident memory stays flat over 1,000 distinct tokens of the
# largest size taken and over 300 refused tokens of 1 MiB; after a 64 MiB call and a 60 MiB
# start-up id the interface still answers and a second start still hands over to the program.
# $2: the desktop_interface_client driver.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"
client=$(realpath "$2")

errors=$work/errors
"$program" 2>"$errors" & pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
wait_visible '^Vek Rovuzu$' "$patience" >/dev/null || fail "no main window"

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
# A call that must be refused with the named D-Bus error.
refused() { # error name, client arguments…
    local expected=$1 status=0 out
    shift
    out=$(timeout 150 "$client" "$@") || status=$?
    [ "$status" -eq 1 ] || fail "$*: status $status, $out"
    [[ $out == "error org.freedesktop.DBus.Error.$expected: "* ]] || fail "$*: $out"
}
# AddressSanitizer's quarantine holds freed memory: there the figures are only printed.
bounded() { # growth in kB, bound in kB, what a larger growth means
    [ -n "${ASAN_OPTIONS:-}" ] && return 0
    [ $(($1)) -lt "$2" ] || fail "memory grew by $(($1)) kB: $3"
}
answers() { # what was done before
    local out
    out=$(timeout 30 "$client" activate 64) || fail "no answer after $1: ${out:-none within 30 s}"
}

refused InvalidArgs activate 4097
refused InvalidArgs activate 0 4097
refused NotSupported open-file
refused NotSupported action 10
answers "the refusals"
echo "ok: an oversized token or start-up id, a file and an unknown action are refused"

# Tokens of the largest size taken, each of its own: the first calls settle what the interface
# allocates once.
"$client" tokens 100 4096 >/dev/null || fail "the first 100 tokens were not taken"
before=$(resident_kib)
out=$("$client" tokens 1000 4096) || fail "1,000 tokens: $out"
after=$(resident_kib)
echo "resident memory over 1,000 distinct 4 KiB tokens: $before kB before, $after kB after" \
    "($((after - before)) kB more; $out)"
# Kept tokens would take 4 MiB.
bounded "$after - $before" 2048 "the tokens are kept"

before=$(resident_kib)
status=0
out=$("$client" tokens 300 1048576) || status=$?
[ "$status" -eq 1 ] && [[ $out == "0 replies, 300 errors org.freedesktop.DBus.Error.InvalidArgs, 0 unanswered"* ]] ||
    fail "300 tokens of 1 MiB: status $status, $out"
after=$(resident_kib)
echo "resident memory over 300 refused 1 MiB tokens: $before kB before, $after kB after" \
    "($((after - before)) kB more)"
# Kept, they would take 300 MiB.
bounded "$after - $before" 65536 "refused tokens are kept"

# Each more than libdbus holds before it stops reading a connection (63 MiB); 60 MiB is about
# the largest start-up id a message can carry (its dictionary is an array: 64 MiB at most).
refused NotSupported action $((64 * 1024 * 1024))
answers "a 64 MiB action name"
refused InvalidArgs activate 0 $((60 * 1024 * 1024))
answers "a 60 MiB start-up id"
timeout 30 "$program" || fail "a second start did not hand over: status $?"
kill -0 "$pid" || fail "the program ended"
! grep -q 'QSocketNotifier' "$errors" || fail "the D-Bus thread's notifier: $(cat "$errors")"
echo "ok: after calls of 64 and 60 MiB the interface answers and a second start hands over"

kill -TERM "$pid"
ends_within "$pid" 10 || fail "no end on SIGTERM"
echo "e2e desktop interface: all checks passed"
