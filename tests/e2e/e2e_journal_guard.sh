#!/usr/bin/env bash
# The journal keeps the list through whatever happens to its folder, and through whatever
# stands where its lock goes. Under an X server (xvfb-run), on a private session bus.
# - Folder sequences: the folder removed twice with a lap between, its parent renamed, the
#   folder a symbolic link from the start, a link swapped in. Each ends with kill -9 and a new
#   start that must offer the whole list back.
# - Lock obstacles (a folder, a UNIX socket, a file of another user when run as root): the
#   first start moves it aside and takes the lock; a second start of the same user on another
#   session bus says the program is already open and touches nothing; after kill -9, the first
#   one's list comes back whole.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"

folder=$XDG_STATE_HOME/vek-rovuzu

rows_in_journal() { # the rows a journal of plain appends and changes holds
    RECOVERY_JOURNAL="$journal" python3 - <<'PY'
import os
try:
    data = open(os.environ["RECOVERY_JOURNAL"], "rb").read()
except OSError:
    print(-1)
    raise SystemExit
print(sum(1 for line in data.split(b"\n") if line.startswith(b"A\t")))
PY
}
fingerprint() { stat -L -c '%i %s %Y' "$journal"; md5sum <"$journal"; }

pid=
second=
# Nothing of the program outlives the script, even when a check fails midway.
trap 'for p in $pid $second; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
start_program() {
    "$program" 2>>"$work/stderr" & pid=$!
    main=$(wait_visible '^Vek Rovuzu$' "$patience") || fail "$1: no main window"
}
press_return() { xdotool windowfocus --sync "$main" key Return; sleep 0.3; }
journal_holds() { # rows, seconds, what
    local deadline=$((SECONDS + $2))
    until [ "$(rows_in_journal)" = "$1" ]; do
        [ $SECONDS -lt $deadline ] || fail "$3: the journal holds $(rows_in_journal) rows, not $1"
        sleep 0.1
    done
}
kill_and_recover() { # rows, what
    kill -9 "$pid"; wait "$pid" 2>/dev/null || true
    start_program "$2"
    # the recovery's message comes over the main window
    local box
    box=$(wait_visible '^Vek Rovuzu — liste récupérée$' "$patience") ||
        fail "$2: no recovery after kill -9"
    xdotool windowfocus --sync "$box" key Return
    journal_holds "$1" 5 "$2, recovered"
    kill -TERM "$pid"
    ends_within "$pid" 10 || fail "$2: did not end after SIGTERM"
    pid=
}
fresh_state() { rm -rf "$XDG_STATE_HOME" "$XDG_STATE_HOME".* "$work"/ailleurs*; }

for sequence in "removed, a lap, removed again" "parent renamed" "folder a link from the start" \
                "a link swapped in"; do
    fresh_state
    if [ "$sequence" = "folder a link from the start" ]; then
        mkdir -p "$XDG_STATE_HOME" "$work/ailleurs"
        ln -s "$work/ailleurs" "$folder"
    fi
    start_program "$sequence"
    press_return # Départ
    press_return # Intermédiaire
    journal_holds 2 5 "$sequence"
    case $sequence in
    "removed, a lap, removed again")
        rm -rf "$XDG_STATE_HOME"
        press_return
        journal_holds 3 5 "$sequence (after the lap)"
        sleep 1
        rm -rf "$XDG_STATE_HOME"
        rows=3 ;;
    "parent renamed")
        mv "$XDG_STATE_HOME" "$XDG_STATE_HOME.ancien"
        rows=2 ;;
    "folder a link from the start")
        rm "$work/ailleurs/liste-en-cours"
        rows=2 ;;
    "a link swapped in")
        mkdir -p "$work/ailleurs"
        mv "$folder" "$XDG_STATE_HOME/ancien"
        ln -s "$work/ailleurs" "$folder"
        rows=2 ;;
    esac
    # Within a second of the change, without a lap.
    journal_holds "$rows" 2 "$sequence"
    kill_and_recover "$rows" "$sequence"
    echo "folder: $sequence: the whole list came back"
done

obstacles="folder socket"
[ "$(id -u)" -eq 0 ] && obstacles="$obstacles foreign"
for obstacle in $obstacles; do
    fresh_state
    mkdir -p "$folder"
    chmod 700 "$folder"
    lock=$folder/verrou
    case $obstacle in
    folder) mkdir -p "$lock/dedans" ;;
    socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$lock" ;;
    foreign) echo "à quelqu'un d'autre" >"$lock"; chmod 600 "$lock"; chown 65534:65534 "$lock" ;;
    esac
    start_program "$obstacle"
    press_return # Départ
    press_return # Intermédiaire
    journal_holds 2 5 "$obstacle"
    [ -f "$lock" ] && [ "$(stat -c %u "$lock")" = "$(id -u)" ] ||
        fail "$obstacle: the program's own lock is not in place"
    ls -d "$lock".écarté-* >/dev/null 2>&1 || fail "$obstacle: what stood there was not kept aside"
    before=$(fingerprint)

    # The same user, another session bus: the lock tells.
    dbus-run-session -- "$program" 2>"$work/second-stderr" & second=$!
    box=$(wait_visible '^Vek Rovuzu — déjà ouvert$' "$patience") ||
        fail "$obstacle: the second start said nothing"
    xdotool windowfocus --sync "$box" key Return
    status=0; ends_within "$second" 10 || status=$?
    [ "$status" -eq 1 ] || fail "$obstacle: the second start ended with status $status"
    [ "$(fingerprint)" = "$before" ] || fail "$obstacle: the second start touched the journal"

    press_return # a third row, still kept
    journal_holds 3 5 "$obstacle (after the second start)"
    kill_and_recover 3 "$obstacle"
    echo "lock: $obstacle moved aside; a second start refused; the whole list came back"
done

# A journal larger than any list makes (sparse: no disk used) is kept aside unread, and said.
fresh_state
mkdir -p "$folder"
truncate -s 300M "$journal"
start_program "too large"
box=$(wait_visible '^Vek Rovuzu — fichier de récupération trop grand$' "$patience") ||
    fail "too large: nothing said"
xdotool windowfocus --sync "$box" key Return
aside=$(ls "$journal".trop-grande-*) || fail "too large: not kept aside"
[ "$(stat -c %s "$aside")" -eq $((300 << 20)) ] || fail "too large: what was kept aside changed"
grep -q "dépasse la taille permise (300 Mo, pour 256 Mo au plus)" "$work/stderr" ||
    fail "too large: not said on standard error"
press_return # Départ: the fresh journal follows the list
journal_holds 1 5 "too large"
kill -TERM "$pid"; ends_within "$pid" 10 || fail "too large: did not end after SIGTERM"
echo "too large: kept aside, unread, and said"

# The first program holds this bus's name but does not answer (stopped): a second start says
# so, in its own words, within the wait it allows, and touches nothing.
fresh_state
start_program "not answering"
press_return # Départ
journal_holds 1 5 "not answering"
kill -STOP "$pid"
before=$(fingerprint)
"$program" 2>"$work/second-stderr" & second=$!
box=$(wait_visible '^Vek Rovuzu — déjà ouvert$' 30) || fail "not answering: nothing said"
grep -q "déjà ouvert dans cette session, mais il ne répond pas" "$work/second-stderr" ||
    fail "not answering: not said as such: $(cat "$work/second-stderr")"
xdotool windowfocus --sync "$box" key Return
status=0; ends_within "$second" 10 || status=$?
[ "$status" -eq 1 ] || fail "not answering: the second start ended with status $status"
[ "$(fingerprint)" = "$before" ] || fail "not answering: the journal was touched"
kill -CONT "$pid"
kill -TERM "$pid"; ends_within "$pid" 10 || fail "not answering: did not end after SIGTERM"
echo "not answering: said in its own words, nothing touched"

echo "e2e journal guard: all checks passed"
