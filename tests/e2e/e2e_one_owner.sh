#!/usr/bin/env bash
# One journal, one owner, under an X server (run through xvfb-run, on a private session bus):
# a second start that cannot reach the first through that bus (another login's bus, or no
# bus at all) says that the program is already open and ends with status 1, touching neither
# the first one's journal nor its preferences; the first one's laps stay protected. The
# journal's folder removed while the program runs is written again at once, so a kill -9
# after that still loses nothing.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"

rows_in_journal() { RECOVERY_JOURNAL="$journal" python3 - <<'PY'
import os
data = open(os.environ["RECOVERY_JOURNAL"], "rb").read()
print(sum(1 for line in data.split(b"\n") if line.startswith(b"A\t")))
PY
}
fingerprint() { stat -c '%i %s %Y' "$journal"; md5sum < "$journal"; }

"$program" & pid=$!
main=$(wait_visible '^Vek Rovuzu$' "$patience") || fail "no main window"
xdotool windowfocus --sync "$main" key Return   # Départ
sleep 0.3
xdotool windowfocus --sync "$main" key Return   # Intermédiaire
sleep 0.3
[ "$(rows_in_journal)" -eq 2 ] || fail "the journal does not hold the two rows"
before=$(fingerprint)
[ -f "$prefs" ] && fail "preferences written before any quit"

# A second start out of reach of the first one's bus: no bus at all, then a bus of its own.
for how in "no bus" "another bus"; do
    if [ "$how" = "no bus" ]; then
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$program" 2>"$work/stderr" & second=$!
    else
        dbus-run-session -- "$program" 2>"$work/stderr" & second=$!
    fi
    box=$(wait_visible '^Vek Rovuzu — déjà ouvert$' "$patience") || fail "$how: no message"
    [ "$(fingerprint)" = "$before" ] || fail "$how: the first one's journal was touched"
    xdotool windowfocus --sync "$box" key Return
    status=0; ends_within "$second" 10 || status=$?
    [ "$status" -eq 1 ] || fail "$how: exit status $status"
    grep -q "Vek Rovuzu est déjà ouvert" "$work/stderr" || fail "$how: nothing said on standard error"
    [ "$(fingerprint)" = "$before" ] || fail "$how: the first one's journal was touched"
    [ -f "$prefs" ] && fail "$how: preferences written by the second start"
    [ -z "$(visible '^Bienvenue dans Vek Rovuzu$')" ] || fail "$how: a second welcome window"
    kill -0 "$pid" || fail "$how: the first program ended"
done

# The first one's laps are still kept.
xdotool windowfocus --sync "$main" key Return   # Intermédiaire
sleep 0.3
[ "$(rows_in_journal)" -eq 3 ] || fail "the first one's third row is not in its journal"

# Its folder removed while it runs: the journal is back at once, whole, without a new lap.
rm -rf "$XDG_STATE_HOME"
deadline=$((SECONDS + 10))
until [ -f "$journal" ] && [ "$(rows_in_journal)" -eq 3 ]; do
    [ $SECONDS -lt $deadline ] || fail "the journal was not written again after its folder went"
    sleep 0.1
done
[ "$(stat -c %a "$(dirname "$journal")")" = 700 ] || fail "the folder made again is not private"
# A second start still finds the lock, which went with the folder and was taken again.
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$program" 2>/dev/null & second=$!
box=$(wait_visible '^Vek Rovuzu — déjà ouvert$' "$patience") || fail "no message after the folder went"
xdotool windowfocus --sync "$box" key Return
status=0; ends_within "$second" 10 || status=$?
[ "$status" -eq 1 ] || fail "a second start after the folder went: exit status $status"

kill -9 "$pid"; wait "$pid" 2>/dev/null || true
"$program" & pid=$!
box=$(wait_visible '^Vek Rovuzu — liste récupérée$' "$patience") || fail "no recovery after the kill"
xdotool windowfocus --sync "$box" key Return
main=$(wait_visible '^Vek Rovuzu$' "$patience") || fail "no main window after the recovery"
[ "$(rows_in_journal)" -eq 3 ] || fail "the recovered list is not whole"
kill -TERM "$pid"
ends_within "$pid" 10 || fail "did not end after SIGTERM"

echo "e2e one owner: all checks passed"
