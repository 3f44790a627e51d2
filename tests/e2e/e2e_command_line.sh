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
