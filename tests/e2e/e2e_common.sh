# Shared by the end-to-end scripts, sourced with the program's path as $1: a private
# configuration and state folder, the X server of xvfb-run, and the helpers below.
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
unset QT_QPA_PLATFORM
prefs="$XDG_CONFIG_HOME/Pref Vek Rovuzu"
journal=$XDG_STATE_HOME/vek-rovuzu/liste-en-cours
# Sanitizer builds start several times slower.
patience=20
[ -n "${ASAN_OPTIONS:-}${UBSAN_OPTIONS:-}" ] && patience=120

fail() { echo "FAIL: $*" >&2; exit 1; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
wait_visible() { # name, seconds; prints the window's id
    local deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        local id; id=$(visible "$1")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}
other_window() { # main window id, pid: prints a second visible window of the program
    local deadline=$((SECONDS + 10))
    while [ $SECONDS -lt $deadline ]; do
        local other
        other=$(xdotool search --onlyvisible --pid "$2" 2>/dev/null | grep -vx "$1" | head -n 1)
        [ -n "$other" ] && { echo "$other"; return 0; }
        sleep 0.1
    done
    return 1
}
ends_within() { # pid, seconds: waits for the program's end and returns its status
    local deadline=$((SECONDS + $2))
    while kill -0 "$1" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
    wait "$1"
}
