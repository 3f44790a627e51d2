#!/usr/bin/env bash
# The latency of a run action sent over D-Bus, from the call's send to the journal's write, on
# the real program under Xvfb and a private session bus. Prints one Markdown table row per run.
#
#   bash bench/action_latency.sh [--program PATH] [--runs N] [--calls N]
set -uo pipefail
root=$(dirname "$(dirname "$(realpath "${BASH_SOURCE[0]}")")")
program=$root/build/vek-rovuzu runs=3 calls=200
while [ $# -gt 0 ]; do
    case $1 in
        --program) program=$(realpath "$2"); shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --calls) calls=$2; shift 2 ;;
        --inner) shift; break ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

if [ "${1:-}" = run ]; then
    work=$(mktemp -d)
    export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
    "$program" >/dev/null 2>&1 & pid=$!
    for _ in $(seq 100); do
        xdotool search --name '^Vek Rovuzu$' >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 2 # the welcome window's time
    /usr/bin/python3 "$root/bench/action_latency.py" "$XDG_STATE_HOME/vek-rovuzu/liste-en-cours" "$calls"
    kill -TERM "$pid"; wait "$pid" 2>/dev/null
    rm -rf "$work"
    exit 0
fi

echo "| run | calls | median | 90th percentile | worst |"
echo "| --- | --- | --- | --- | --- |"
for run in $(seq "$runs"); do
    line=$(dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24" \
        bash "$0" --program "$program" --calls "$calls" --inner run 2>/dev/null | tail -n 1)
    read -r _ n _ median _ p90 _ worst <<<"$line"
    echo "| $run | $n | $median ms | $p90 ms | $worst ms |"
done
