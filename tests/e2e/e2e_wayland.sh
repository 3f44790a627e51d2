#!/usr/bin/env bash
# The real program on a Wayland compositor (Weston's headless backend, no X server), on a
# private session bus (run through dbus-run-session). A compositor tells a client nothing of
# its window's place: the preferences written at the end must keep the stored left and top,
# and the size the window had. A row is recorded through AT-SPI, a button pressed as a screen
# reader does; SIGTERM ends the program, which writes the preferences and keeps the row in
# its journal for the next start, which gets it back.
# Weston and the program run as the user running the test (root in CI: Weston 10 accepts it).
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
runtime=$work/runtime
mkdir -m 0700 "$runtime"
socket=vek-rovuzu-e2e-$$
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DISPLAY QT_QPA_PLATFORM
prefs="$XDG_CONFIG_HOME/Pref Vek Rovuzu"
journal=$XDG_STATE_HOME/vek-rovuzu/liste-en-cours
weston_pid= pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    echo "--- weston's log" >&2
    cat "$work/weston.log" >&2 || true
    exit 1
}
record() { printf "\\$(printf '%03o' "${#1}")%s" "$1"; } # ASCII records only
# Prints the first four records of the preferences file: left top height width.
place_records() {
    /usr/bin/python3 - "$prefs" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
records, i = [], 0
while i < len(data) and len(records) < 4:
    n = data[i]
    records.append(data[i + 1:i + 1 + n].decode())
    i += 1 + n
print(" ".join(records))
PY
}

weston --backend=headless-backend.so --socket="$socket" --width=1366 --height=768 \
    --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at start"
    sleep 0.05
done
[ -S "$runtime/$socket" ] || fail "no Wayland socket"
export WAYLAND_DISPLAY=$socket

mkdir -p "$XDG_CONFIG_HOME"
{
    record 140; record 120; record 420; record 560; record 0; record 1; record 1
    record Pizza; record 300; record 1; record 'Tour '
} >"$prefs"

QT_QPA_PLATFORM=wayland "$program" >"$work/program.log" 2>&1 & pid=$!
/usr/bin/python3 "$here/wayland_press.py" "Départ" || fail "no row recorded: $(cat "$work/program.log")"
[ -s "$journal" ] || fail "the recorded row is not in the journal"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM: $(cat "$work/program.log")"
place=$(place_records)
echo "preferences after SIGTERM: left top height width = $place"
[ "$place" = "140 120 420 560" ] || fail "stored place and size not kept: $place"
[ -s "$journal" ] || fail "the journal did not outlive SIGTERM with a row in the list"

# The next start on Wayland gets the row back from the journal and keeps the place again.
QT_QPA_PLATFORM=wayland "$program" >"$work/program2.log" 2>&1 & pid=$!
/usr/bin/python3 "$here/wayland_press.py" --count-rows || fail "the row did not come back"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "second start: exit status $status"
place=$(place_records)
echo "preferences after the second start: $place"
[ "$place" = "140 120 420 560" ] || fail "second start: place and size not kept: $place"
echo "PASS: platform wayland, place kept"
