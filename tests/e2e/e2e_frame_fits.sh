#!/usr/bin/env bash
# Under a window manager that frames the window (openbox), a stored size taller than the
# screen is fitted so that the whole frame, title bar included, is inside the screen.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1"

openbox >/dev/null 2>&1 & wm=$!
pid=
trap 'kill $wm ${pid:-} 2>/dev/null; rm -rf "$work"' EXIT

# Preferences: eleven records, a length byte and that many bytes each; the window at the
# screen's top-left corner, 600 × 800, the largest the window may be.
record() { printf "\\$(printf '%03o' "${#1}")%s" "$1"; }
mkdir -p "$XDG_CONFIG_HOME"
{ record 0; record 0; record 800; record 600; record 0; record 1; record 0
  record "Fini"; record 5; record 1; record "Tour"; } >"$prefs"

"$program" 2>/dev/null & pid=$!
main=$(wait_visible '^Vek Rovuzu$' "$patience") || fail "no main window"
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
# The frame around the window, once the window manager has published it and the program
# has answered it.
frame_bottom= ; frame_top=
for _ in $(seq 60); do
    extents=$(xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    if [ -n "$extents" ]; then
        IFS=, read -r left right top bottom <<<"$extents"
        eval "$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ { print "y=" $NF } /^  Height/ { print "h=" $NF }')"
        frame_top=$((y - top)); frame_bottom=$((y + h + bottom))
        [ "$top" -gt 0 ] && [ "$frame_bottom" -le "$screen_height" ] && [ "$frame_top" -ge 0 ] && break
    fi
    sleep 0.1
done
echo "screen ${screen_width}x${screen_height}; frame extents l,r,t,b = $extents; frame from y=$frame_top to y=$frame_bottom"
[ -n "$frame_bottom" ] || fail "the window manager published no frame"
[ "$top" -gt 0 ] || fail "no title bar: the test shows nothing"
[ "$frame_top" -ge 0 ] || fail "the frame's top is above the screen"
[ "$frame_bottom" -le "$screen_height" ] || fail "the frame's bottom is $((frame_bottom - screen_height)) px below the screen"
kill -TERM "$pid"
ends_within "$pid" 10 || fail "the program did not end"
pid=
echo "PASS: the whole frame is inside the screen"
