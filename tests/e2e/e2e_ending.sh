#!/usr/bin/env bash
# Every way the real program is asked to end by a signal, under an X server (run through
# xvfb-run): it exits at once with status 0, even with a question on screen, writes its
# preferences (or says on standard error why it could not), and keeps the list's journal when
# the list holds rows, so that the next start gets them back.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"

# case: signal, rows to record (0/2), what is on screen when it comes, preferences writable
run_case() {
    local signal=$1 rows=$2 open=$3 writable=$4
    local name="$signal, $rows rows, $open, preferences writable: $writable"
    rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
    mkdir -p "$XDG_CONFIG_HOME"
    [ "$writable" = yes ] || mkdir "$prefs"   # a folder in its place: it cannot be written
    "$program" 2>"$work/stderr" & local pid=$!
    local main; main=$(wait_visible '^Vek Rovuzu$' "$patience") || fail "$name: no main window"
    if [ "$rows" -gt 0 ]; then
        xdotool windowfocus --sync "$main" key Return   # Départ
        sleep 0.3
        xdotool windowfocus --sync "$main" key Return   # Intermédiaire
        sleep 0.3
    fi
    case $open in
        "save question") xdotool windowfocus --sync "$main" key ctrl+q
                         other_window "$main" "$pid" >/dev/null || fail "$name: no question" ;;
        nothing) ;;
    esac
    kill -"$signal" "$pid"
    ends_within "$pid" 5 || fail "$name: did not end within 5 s (status $?)"
    if [ "$writable" = yes ]; then
        [ -f "$prefs" ] || fail "$name: preferences not written"
    else
        grep -q "Les préférences n'ont pas pu être enregistrées" "$work/stderr" ||
            fail "$name: the reason is not on standard error"
    fi
    if [ "$rows" -gt 0 ]; then
        [ "$(grep -c '^A' "$journal")" -ge 2 ] || fail "$name: the journal lost the rows"
        [ "$(stat -c %a "$journal")" = 600 ] || fail "$name: journal mode $(stat -c %a "$journal")"
        # The next start gets the rows back and says so.
        [ "$writable" = yes ] || rmdir "$prefs"
        "$program" 2>/dev/null & pid=$!
        wait_visible '^Vek Rovuzu — liste récupérée$' "$patience" >/dev/null ||
            fail "$name: no recovery at the next start"
        kill -TERM "$pid"
        ends_within "$pid" 5 || fail "$name: the recovered program did not end on SIGTERM"
        [ -e "$journal" ] || fail "$name: SIGTERM with a recovered list removed the journal"
    else
        [ ! -e "$journal" ] || fail "$name: the journal of an empty list was kept"
    fi
    echo "ok: $name"
}

run_case TERM 2 nothing yes
run_case INT 0 nothing yes
run_case HUP 2 "save question" yes
run_case TERM 2 "save question" no
run_case INT 2 nothing no
echo "e2e ending: all checks passed"
