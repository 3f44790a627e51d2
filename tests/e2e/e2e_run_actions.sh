#!/usr/bin/env bash
# The run driven from outside its window, as a key bound in the desktop's settings does it:
# vek-rovuzu --depart, --intermediaire [COMMENTAIRE], --pause, --initialiser and --etat, with
# another program's window active under a window manager (openbox). The first command starts
# the program; the times recorded are the commands'; a refused action says why and changes
# nothing; nothing takes the focus from the other window.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"

out=$work/out err=$work/err
run() { # expected status, arguments...: runs the command, output in $out and $err
    local expected=$1 status=0; shift
    timeout 30 "$program" "$@" >"$out" 2>"$err" || status=$?
    [ "$status" -eq "$expected" ] || fail "$*: status $status, expected $expected: $(cat "$out" "$err")"
}
rows() { grep -c '^A' "$journal" 2>/dev/null || true; }
state_is() { # a pattern for the --etat line
    run 0 --etat
    grep -Eqx "$1" "$out" || fail "--etat: '$(cat "$out")', expected $1"
}

run 3 --etat
grep -qx "vek-rovuzu : Vek Rovuzu n'est pas lancé." "$err" || fail "--etat alone: $(cat "$err")"
[ ! -s "$out" ] || fail "--etat with no program printed: $(cat "$out")"
echo "ok: --etat with no program: status 3"

openbox >/dev/null 2>&1 & wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
# Another program's window, active: the one the user is typing in.
xmessage -name autre -title "Autre programme" "un autre programme" & other_pid=$!
other=$(wait_visible '^Autre programme$' 10) || fail "no other window"
activate_other() { # once the window manager is up
    local deadline=$((SECONDS + 10))
    until xdotool windowactivate --sync "$other" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the window manager does not activate windows"
        sleep 0.1
    done
}
activate_other

# No program yet: the command starts it, and the run starts at the command's time.
before=$(date +%s.%N)
"$program" --depart >"$work/program.out" 2>"$work/program.err" & pid=$!
trap 'kill $wm $other_pid $pid 2>/dev/null || true; rm -rf "$work"' EXIT
main=$(wait_visible '^Vek Rovuzu$' "$patience") || fail "--depart started no window"
deadline=$((SECONDS + patience))
until [ "$(rows)" -ge 1 ]; do
    [ $SECONDS -lt $deadline ] || fail "--depart: no run started: $(cat "$work/program.err")"
    # The welcome window of a first start waits for its time, or for Escape.
    welcome=$(visible '^Bienvenue dans Vek Rovuzu$')
    [ -n "$welcome" ] && xdotool key --window "$welcome" Escape
    sleep 0.1
done
grep -q '^A	Chronomètre 1, départ à: ' "$journal" || fail "no start row: $(cat "$journal")"
sleep 1.3
state_is 'en-marche chronometre [0-9]+:[0-9]{2}:[0-9]{2}:[0-9]{2} 1'
echo "ok: --depart started the program and the run: $(cat "$out")"

activate_other
run 0 --intermediaire "Arrivée de Paul"
run 0 --intermediaire
grep -q '^A	1: Arrivée de Paul' "$journal" || fail "the lap's comment: $(cat "$journal")"
grep -q '^A	Temps intermédiaire  2:' "$journal" || fail "the second lap: $(cat "$journal")"
# The second lap's time, from the run's start: at least the 1.3 s waited.
lap=$(awk -F'\t' '$1 == "S" && $3 == 1 {t = $4} END {print t}' "$journal")
case $lap in 0:00:0[1-9]:*|0:00:[1-5][0-9]:*) ;; *) fail "second lap at $lap" ;; esac
[ "$(xdotool getactivewindow)" = "$other" ] || fail "a lap took the focus"
echo "ok: two laps, the other window kept the focus"

run 0 --pause
state_is 'en-pause chronometre [0-9:]+ 1'
rows_before=$(rows)
run 1 --intermediaire
grep -q "^vek-rovuzu : Le bouton « Intermédiaire » ne peut pas être pressé maintenant.$" "$err" ||
    fail "a lap while paused: $(cat "$err")"
[ "$(rows)" -eq "$rows_before" ] || fail "a refused lap changed the list"
run 0 --pause
run 0 --depart
state_is 'arrete chronometre [0-9:]+ 1'
grep -q '^A	Chronomètre 1, temps final:' "$journal" || fail "no final time: $(cat "$journal")"
run 0 --initialiser
state_is 'pret chronometre 0:00:00:00 2'
[ "$(xdotool getactivewindow)" = "$other" ] || fail "an action took the focus"
echo "ok: pause, a refused lap, resume, stop, reset; the focus stayed in the other window"

kill -TERM "$pid"
ends_within "$pid" 10 || fail "no end on SIGTERM"
echo "e2e run actions: all checks passed"
