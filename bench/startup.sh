#!/usr/bin/env bash
# Start-up figures of Vek Rovuzu under Xvfb, each the median of 10 runs: time from process
# start until its first window is mapped, and resident memory (VmRSS) one second after its
# main window is shown. bench/measure.sh takes these and the other whole-program figures more
# closely (to the first repaint of each window, with ranges).
# Usage: bench/startup.sh [path/to/vek-rovuzu]
set -eu
binary=$(realpath "${1:-build/vek-rovuzu}")
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- bash "$0" "$binary"
fi
runs=10
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
first_window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }

# One run: prints "milliseconds-to-first-window resident-KiB".
measure() { # name, main-window title pattern, command...
    local name=$1 main=$2; shift 2
    export XDG_CONFIG_HOME=$work/config-$name HOME=$work/home-$name XDG_STATE_HOME=$work/state-$name
    mkdir -p "$XDG_CONFIG_HOME" "$HOME"
    local start; start=$(now_ms)
    "$@" >/dev/null 2>&1 & local pid=$!
    local first="" deadline=$((SECONDS + 30))
    while [ -z "$first" ] && [ $SECONDS -lt $deadline ]; do
        first=$(first_window_of "$pid"); [ -n "$first" ] || sleep 0.01
    done
    local mapped=$(( $(now_ms) - start ))
    while [ -z "$(xdotool search --onlyvisible --pid "$pid" --name "$main" 2>/dev/null)" ] &&
          [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    sleep 1
    local rss; rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    echo "$mapped $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

report() { # name, main title, command...
    local name=$1; shift
    command -v "$2" >/dev/null 2>&1 || [ -x "$2" ] || { echo "$name: not installed"; return; }
    : > "$work/$name"
    for _ in $(seq $runs); do measure "$name" "$@" >> "$work/$name"; done
    printf '%-14s first window %5s ms   resident %7s KiB   (median of %d runs)\n' "$name" \
        "$(cut -d' ' -f1 "$work/$name" | median)" "$(cut -d' ' -f2 "$work/$name" | median)" "$runs"
}

report vek-rovuzu '^Vek Rovuzu$' "$binary"
