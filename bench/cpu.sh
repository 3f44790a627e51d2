#!/usr/bin/env bash
# CPU time of the running program over 20 s under Xvfb, as a percentage of one core: idle,
# and while a Chronomètre run is running. Three runs each; prints every run and the median.
# Needs xvfb, xdotool. Usage: bench/cpu.sh [path/to/vek-rovuzu]
set -eu
binary=$(realpath "${1:-build/vek-rovuzu}")
window_seconds=20

measure() { # $1: idle|running
    "$binary" &
    local pid=$!
    sleep 2
    if [ "$1" = running ]; then
        # Return presses the default button, "Départ".
        local window
        window=$(xdotool search --sync --onlyvisible --name '^Vek Rovuzu$' | head -n 1)
        xdotool windowfocus --sync "$window" key Return
        sleep 1
    fi
    local ticks_per_second before after
    ticks_per_second=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep "$window_seconds"
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v a="$after" -v b="$before" -v t="$ticks_per_second" -v s="$window_seconds" \
        'BEGIN {printf "%.2f\n", (a - b) / t / s * 100}'
}

report() { # $1: idle|running
    local runs=()
    for _ in 1 2 3; do runs+=("$(measure "$1")"); done
    local sorted
    sorted=$(printf '%s\n' "${runs[@]}" | sort -n)
    echo "$1: runs $(echo $sorted) % of one core; median $(echo "$sorted" | sed -n 2p) %"
}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$binary"
fi
report idle
report running
