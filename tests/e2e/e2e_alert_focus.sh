#!/usr/bin/env bash
# The countdown's alert under an X server with a window manager (openbox): when the countdown
# ends while the program's window is active, the alert takes the keyboard and Return or Escape
# closes it; when another program's window is active, that window keeps the keyboard.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"

openbox >/dev/null 2>&1 & wm=$!
other_pid=
trap 'kill $wm ${other_pid:-} 2>/dev/null; rm -rf "$work"' EXIT

# Preferences: eleven records, a length byte and that many bytes each; Timer mode, 5 s.
record() { printf "\\$(printf '%03o' "${#1}")%s" "$1"; }
write_prefs() {
    mkdir -p "$XDG_CONFIG_HOME"
    { record 20; record 50; record 357; record 520; record 0; record 1; record 0
      record "Fini"; record 5; record 2; record "Tour"; } >"$prefs"
}

active_is() { # window id, seconds: waits until that window is the active one
    local deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# case: the key that answers the alert, or "other" for another program's window in front
run_case() {
    local how=$1
    rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
    write_prefs
    "$program" 2>/dev/null & local pid=$!
    local main; main=$(wait_visible '^Vek Rovuzu$' "$patience") || fail "$how: no main window"
    xdotool windowactivate --sync "$main"
    active_is "$main" 5 || fail "$how: the main window is not active"
    xdotool key Return # Départ: 5 s to go
    local other=
    if [ "$how" = other ]; then
        xmessage -name autre -title "Autre programme" "autre" & other_pid=$!
        other=$(wait_visible '^Autre programme$' 10) || fail "$how: no other window"
        xdotool windowactivate --sync "$other"
        active_is "$other" 5 || fail "$how: the other window is not active"
    fi
    local alert; alert=$(wait_visible '^Vek Rovuzu message$' 15) || fail "$how: no alert"
    if [ "$how" = other ]; then
        sleep 1 # time for a wrongly taken focus to show
        active_is "$other" 1 || fail "$how: the alert took the keyboard from another program"
        kill "$other_pid"; other_pid=
    else
        active_is "$alert" 5 || fail "$how: the alert did not take the keyboard"
        xdotool key "$how" # where the keyboard delivers it
        local deadline=$((SECONDS + 5))
        while [ -n "$(visible '^Vek Rovuzu message$')" ]; do
            [ $SECONDS -lt $deadline ] || fail "$how: the key did not close the alert"
            sleep 0.05
        done
    fi
    kill -TERM "$pid"
    ends_within "$pid" 10 || fail "$how: no end on SIGTERM"
    echo "ok: $how"
}

run_case Return
run_case Escape
run_case other
echo "e2e alert focus: all checks passed"
