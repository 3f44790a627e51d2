#!/usr/bin/env bash
# Takes docs/screenshot.png: the real program's main window during a run, under Xvfb.
# Usage: scripts/screenshot.sh [path/to/vek-rovuzu] [output.png]  (QT_SCALE_FACTOR is passed on)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/vek-rovuzu}")
out=$(realpath -m "${2:-docs/screenshot.png}")
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" bash "$0" "$binary" "$out"
fi
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
"$binary" & pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Vek Rovuzu$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.05
done
press() { xdotool windowfocus --sync "$window" key "$@"; }
press Return; sleep 1.3                        # Départ
press Return; sleep 2.2                        # Intermédiaire
xdotool windowfocus --sync "$window" type "Tour rapide"
press Return; sleep 0.8                        # an intermediate time with a comment
import -window "$window" "$out"
echo "wrote $out"
