#!/usr/bin/env bash
# Files that are not what they seem, in the places the real program reads and writes, under an
# X server (run through xvfb-run): FIFOs, devices and symbolic links in place of the
# preferences and of the list's journal, a journal holding a cell of 64 MiB or 200,000 changes,
# a journal folder that cannot be made. The program starts every time, within seconds, never
# writes through a link it was not meant to, and says when the list is not protected.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"

end_program() { # pid
    kill -TERM "$1"
    ends_within "$1" 10 || fail "$case: exit status $? on SIGTERM, or no end within 10 s"
}
fresh() { rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"; mkdir -p "$XDG_CONFIG_HOME" "$(dirname "$journal")"; }
# Starts the program (pid) and waits for the window named; ms: how long it took.
start_and_wait() { # window name
    local started; started=$(date +%s%N)
    "$program" >/dev/null 2>>"$work/stderr" & pid=$!
    wait_visible "$1" "$patience" >/dev/null || fail "$case: no window « $1 »"
    ms=$(( ($(date +%s%N) - started) / 1000000 ))
}

case="a FIFO as the preferences"; fresh
mkfifo "$prefs"
start_and_wait '^Vek Rovuzu$'; end_program "$pid"
[ -f "$prefs" ] && [ ! -p "$prefs" ] || fail "$case: not replaced by a regular file"
echo "ok: $case"

case="a link to /dev/zero as the preferences"; fresh
ln -s /dev/zero "$prefs"
start_and_wait '^Vek Rovuzu$'; end_program "$pid"
[ -f "$prefs" ] && [ ! -L "$prefs" ] || fail "$case: not replaced by a regular file"
echo "ok: $case"

case="a link to a FIFO as the preferences"; fresh
mkdir -p "$work/dotfiles"; rm -f "$work/dotfiles/tube"; mkfifo "$work/dotfiles/tube"
ln -s "$work/dotfiles/tube" "$prefs"
start_and_wait '^Vek Rovuzu$'; end_program "$pid"
[ -f "$prefs" ] && [ ! -L "$prefs" ] || fail "$case: the link was not replaced by a regular file"
[ -p "$work/dotfiles/tube" ] || fail "$case: the FIFO the link led to was replaced"
echo "ok: $case"

case="a link to a regular file as the preferences"; fresh
mkdir -p "$work/dotfiles"; printf '\00260\00270' > "$work/dotfiles/pref"
ln -s "$work/dotfiles/pref" "$prefs"
start_and_wait '^Vek Rovuzu$'; end_program "$pid"
[ -L "$prefs" ] || fail "$case: the link was replaced"
[ "$(head -c 3 "$work/dotfiles/pref" | tail -c 2)" = 60 ] || fail "$case: the file was not written through the link"
[ "$(wc -c < "$work/dotfiles/pref")" -gt 20 ] || fail "$case: the file was not written through the link"
echo "ok: $case"

case="a link to a precious file as the journal"; fresh
echo precious > "$work/precious"
ln -s "$work/precious" "$journal"
start_and_wait '^Vek Rovuzu$'
[ "$(cat "$work/precious")" = precious ] || fail "$case: the link's target was written"
[ -f "$journal" ] && [ ! -L "$journal" ] || fail "$case: no journal of its own"
[ "$(stat -c %a "$journal")" = 600 ] || fail "$case: journal mode $(stat -c %a "$journal")"
end_program "$pid"
echo "ok: $case"

for kind in fifo zero; do
    case="a $kind as the journal"; fresh
    if [ $kind = fifo ]; then mkfifo "$journal"; else ln -s /dev/zero "$journal"; fi
    start_and_wait '^Vek Rovuzu$'; end_program "$pid"
    echo "ok: $case"
done

case="a fresh journal folder"; rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
start_and_wait '^Vek Rovuzu$'; end_program "$pid"
[ "$(stat -c %a "$(dirname "$journal")")" = 700 ] || fail "$case: folder mode $(stat -c %a "$(dirname "$journal")")"
echo "ok: $case"

case="a journal holding a cell of 64 MiB"; fresh
{ printf 'A\t'; head -c $((64 * 1024 * 1024)) /dev/zero | tr '\0' x; printf '\t1:00:00:00\t\n'; } > "$journal"
start_and_wait '^Vek Rovuzu — liste récupérée$'
box=$(wait_visible '^Vek Rovuzu — liste récupérée$' 5)
xdotool windowfocus --sync "$box" key Return
wait_visible '^Vek Rovuzu$' 5 >/dev/null || fail "$case: no main window"
# Still answering: a second start hands over to it at once.
timeout 20 "$program" || fail "$case: the window stopped answering"
end_program "$pid"
echo "ok: $case (recovered in $ms ms)"

case="a journal of 100,000 rows and 99,999 removals"; fresh
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "A\tligne %d\t0:00:00:00\t\n", i;
             for (i = 0; i < 99999; i++) print "R\t0" }' > "$journal"
start_and_wait '^Vek Rovuzu — liste récupérée$'
end_program "$pid"
echo "ok: $case (recovered in $ms ms)"

case="a journal folder that cannot be made"; rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
mkdir -p "$XDG_CONFIG_HOME"; touch "$XDG_STATE_HOME"
start_and_wait '^Vek Rovuzu — liste non protégée$'
end_program "$pid"
echo "ok: $case"
echo "e2e hostile files: all checks passed"
