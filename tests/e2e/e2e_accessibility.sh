#!/usr/bin/env bash
# The real program's main window read through AT-SPI (run under dbus-run-session and xvfb-run).
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_QPA_PLATFORM
"$program" & pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 600); do
    xdotool search --onlyvisible --name '^Vek Rovuzu$' >/dev/null 2>&1 && break
    sleep 0.05
done
/usr/bin/python3 "$here/accessible_tree.py"
