#!/usr/bin/env bash
# Resident memory of the running program with its main window shown: the median of five
# runs of three seconds each under Xvfb (/usr/bin/time -v, maximum resident set size).
# The program is ended by timeout, so its exit status is not looked at.
set -eu
binary=${1:-build/vek-rovuzu}
runs=()
for _ in 1 2 3 4 5; do
    kb=$(xvfb-run -a -s "-noreset" /usr/bin/time -v timeout -s TERM 3 "$binary" 2>&1 >/dev/null |
         awk -F': ' '/Maximum resident/ {print $2}' || true)
    runs+=("$kb")
done
sorted=$(printf '%s\n' "${runs[@]}" | sort -n)
echo "runs (KiB): $(echo $sorted)"
echo "median maximum resident set size: $(echo "$sorted" | sed -n 3p) KiB"
