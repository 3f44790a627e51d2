#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default
# 60) from the seed corpus in fuzz/corpus; prints executions per second; fails on a finding.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
for tool in clang++; do command -v $tool >/dev/null || { echo "needs clang and libclang-rt-14-dev"; exit 1; }; done
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j 2 >/dev/null
for target in document_reader preferences_reader journal_reader; do
    corpus=$(mktemp -d)
    seeds=fuzz/corpus/${target%_reader}
    [ "$target" = document_reader ] && seeds=fuzz/corpus/document
    [ "$target" = preferences_reader ] && seeds=fuzz/corpus/preferences
    log=$(mktemp)
    if ! ./build-fuzz/fuzz_$target "$corpus" "$seeds" -max_total_time="$seconds" \
            -max_len=65536 -print_final_stats=1 -artifact_prefix=build-fuzz/ >"$log" 2>&1; then
        tail -40 "$log"
        echo "fuzz_$target: FOUND A FAULT (see build-fuzz/ for the input)"
        exit 1
    fi
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    echo "fuzz_$target: $runs executions in ${seconds} s ($((runs / seconds)) per second), nothing found"
    rm -rf "$corpus" "$log"
done
