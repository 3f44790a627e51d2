#!/usr/bin/env bash
# The command line of the real program: --help and --version answer without a display, an
# unknown option is refused; under an X server with a window manager (openbox), a second start
# with --preferences opens the running program's preferences, and a second start restores its
# minimised window.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"

out=$work/out err=$work/err
# No display at all: the texts need none.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --help >"$out" 2>"$err" ||
    fail "--help: exit status $?"
grep -q '^Utilisation : vek-rovuzu \[OPTION\]' "$out" || fail "--help: $(cat "$out" "$err")"
grep -q -- '--preferences' "$out" || fail "--help does not name --preferences"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --version >"$out" 2>"$err" ||
    fail "--version: exit status $?"
[ "$(cat "$out")" = "Vek Rovuzu 1.4" ] || fail "--version: $(cat "$out")"
for wrong in --bogus fichier.txt; do
    status=0
    "$program" "$wrong" >"$out" 2>"$err" || status=$?
    [ "$status" -ne 0 ] || fail "$wrong: accepted"
    grep -q "« $wrong »" "$err" || fail "$wrong: no message, got: $(cat "$err")"
    [ ! -s "$out" ] || fail "$wrong: printed on standard output"
done
echo "ok: --help, --version, unknown option and argument"

# No display: a wrong command line is still refused with status 2, and a start (with or without
# --preferences) ends with status 1 and says why, in French, rather than the toolkit aborting.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE "$@"; }
while read -r expected platform args; do
    status=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    nodisplay QT_QPA_PLATFORM="$platform" "$program" $args >"$out" 2>"$err" || status=$?
    [ "$status" -eq "$expected" ] || fail "no display, $args: status $status, $(cat "$err")"
    [ ! -s "$out" ] || fail "no display, $args: printed on standard output"
    if [ "$expected" -eq 2 ]; then
        grep -q "^vek-rovuzu : .* « ${args##* } »$" "$err" || fail "no display, $args: $(cat "$err")"
    else
        grep -q "^vek-rovuzu : aucun affichage n'est accessible" "$err" ||
            fail "no display, $args: $(cat "$err")"
    fi
    ! grep -qi 'could not\|abort' "$err" || fail "no display, $args: $(cat "$err")"
done <<'CASES'
2 xcb --bogus
2 xcb fichier.txt
2 xcb --preferences --bogus
2 xcb -platform offscreen fichier.txt
1 xcb --preferences
1 xcb
1 wayland;xcb
1 xcb -display :93
CASES
[ ! -e "$XDG_STATE_HOME/vek-rovuzu" ] || fail "a start without a display touched the journal"
echo "ok: without a display, French messages and statuses 2 and 1"

openbox >/dev/null 2>&1 & wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
"$program" 2>/dev/null & pid=$!
main=$(wait_visible '^Vek Rovuzu$' "$patience") || fail "no main window"
timeout 20 "$program" --preferences || fail "second start with --preferences: status $?"
wait_visible '^Préférences$' 10 >/dev/null || fail "--preferences did not open the preferences"
xdotool key --window "$(visible '^Préférences$')" Escape
sleep 0.5
[ -z "$(visible '^Préférences$')" ] || fail "Escape did not close the preferences"
echo "ok: --preferences through the running program"

xdotool windowminimize --sync "$main"
[ -z "$(visible '^Vek Rovuzu$')" ] || fail "the window manager did not minimise the window"
timeout 20 "$program" || fail "second start: status $?"
wait_visible '^Vek Rovuzu$' 10 >/dev/null || fail "a second start left the window minimised"
echo "ok: a second start restores the minimised window"
kill -TERM "$pid"
ends_within "$pid" 10 || fail "no end on SIGTERM"
echo "e2e command line: all checks passed"
