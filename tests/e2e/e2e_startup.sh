#!/usr/bin/env bash
# End-to-end checks of the real program under an X server (run through xvfb-run): the welcome
# window comes first and the main window only after its countdown; Ctrl+Q with an empty list
# quits at once with status 0 and writes the first-run preferences file byte for byte; a
# second start restores what the first one stored; SIGTERM ends it as a quit does; a start
# while the program runs hands over to it (run on a session bus: dbus-run-session); a start
# after kill -9 gets the list back.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"

quit_with_ctrl_q() { # window id, pid
    xdotool windowfocus --sync "$1" key ctrl+q
    local deadline=$((SECONDS + 20))
    while kill -0 "$2" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the program did not quit"
        sleep 0.05
    done
    wait "$2" || fail "exit status $?"
}
# Ctrl+Q in the main window; prints the id of the question it opens.
ask_to_quit() { # main window id, pid
    xdotool windowfocus --sync "$1" key ctrl+q
    other_window "$1" "$2"
}
click_in() { # window id, x, y inside it
    local x y
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}
record() { printf "\\$(printf '%03o' "${#1}")%s" "$1"; } # ASCII records only

# --- first start on a fresh configuration folder
"$program" & pid=$!
wait_visible '^Bienvenue dans Vek Rovuzu$' 30 >/dev/null || fail "no welcome window"
welcome_seen=$(date +%s%N)
[ -z "$(visible '^Vek Rovuzu$')" ] || fail "main window shown with the welcome window"
main=$(wait_visible '^Vek Rovuzu$' 30) || fail "no main window"
waited_ms=$(( ($(date +%s%N) - welcome_seen) / 1000000 ))
# The welcome window is seen some time after it is shown: more so in a sanitizer build, whose
# every step is slower, so the margin below the 1.4 s countdown is larger there.
least_ms=1000
[ -n "${ASAN_OPTIONS:-}${UBSAN_OPTIONS:-}" ] && least_ms=500
[ "$waited_ms" -ge "$least_ms" ] || fail "main window after ${waited_ms} ms, before the countdown's end"
[ -z "$(visible '^Bienvenue dans Vek Rovuzu$')" ] || fail "welcome window still shown"
# A second start hands over to the running program and ends with status 0.
timeout 20 "$program" || fail "second start: exit status $?"
[ "$(xdotool search --onlyvisible --name '^Vek Rovuzu$' | wc -l)" -eq 1 ] || fail "two main windows"
kill -0 "$pid" || fail "the first program ended"
quit_with_ctrl_q "$main" "$pid"

expected=$work/expected
{
    record 20; record 50; record 357; record 520; record 0; record 1; record 1
    printf '\017Temps \303\251coul\303\251!'
    record 300; record 1
    printf '\025Temps interm\303\251diaire '
} > "$expected"
cmp "$expected" "$prefs" || fail "first-run preferences file differs"

# --- a stored Timer setup comes back, and is stored again as it was
{
    record 140; record 120; record 420; record 560; record 1; record 0; record 0
    record Pizza; record 90; record 2; record 'Tour '
} > "$prefs"
cp "$prefs" "$work/stored"
"$program" & pid=$!
main=$(wait_visible '^Vek Rovuzu$' 30) || fail "no main window on the second start"
geometry=$(xdotool getwindowgeometry "$main")
echo "$geometry" | grep -q 'Position: 140,120' || fail "window not restored: $geometry"
quit_with_ctrl_q "$main" "$pid"
cmp "$work/stored" "$prefs" || fail "the second run did not keep what it was given"
# --- ended by SIGTERM (a logout, a terminal): it still quits cleanly and keeps its preferences
rm -f "$prefs"
"$program" & pid=$!
wait_visible '^Vek Rovuzu$' 30 >/dev/null || fail "no main window on the third start"
kill -TERM "$pid"
wait "$pid" || fail "exit status $? after SIGTERM"
cmp "$expected" "$prefs" || fail "preferences not written after SIGTERM"

# --- killed mid-run (kill -9): the next start gets the recorded times back and says so
"$program" & pid=$!
main=$(wait_visible '^Vek Rovuzu$' 30) || fail "no main window before the crash"
xdotool windowfocus --sync "$main" key Return   # Départ
sleep 1.2
xdotool windowfocus --sync "$main" key Return   # Intermédiaire
sleep 0.5
[ "$(grep -c '^A' "$journal")" -ge 2 ] || fail "the journal does not hold the rows"
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
"$program" & pid=$!
box=$(wait_visible '^Vek Rovuzu — liste récupérée$' 30) || fail "no recovery message"
xdotool windowfocus --sync "$box" key Return
main=$(wait_visible '^Vek Rovuzu$' 30) || fail "no main window after the recovery"
# The list holds rows: Ctrl+Q asks whether to save. Escape answers neither: the program runs on.
question=$(ask_to_quit "$main" "$pid") || fail "no question at Ctrl+Q"
xdotool windowfocus --sync "$question" key Escape
sleep 1
kill -0 "$pid" || fail "Escape in the save question ended the program"
[ -e "$journal" ] || fail "Escape in the save question removed the journal"
# "Quitter", clicked, quits without saving.
question=$(ask_to_quit "$main" "$pid") || fail "no question at the second Ctrl+Q"
click_in "$question" 138 153   # "Quitter": 76,143 125x20
deadline=$((SECONDS + 20))
while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program did not quit after the recovery"
    sleep 0.1
done
wait "$pid" || fail "exit status $? after the recovery"
[ ! -e "$journal" ] || fail "the journal was not removed by a normal quit"

echo "e2e start-up: all checks passed (main window ${waited_ms} ms after the welcome window)"
