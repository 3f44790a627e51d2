#!/usr/bin/env bash
# Builds the program and the whole test suite with AddressSanitizer and UndefinedBehavior-
# Sanitizer in build-sanitizers/ and runs every test. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-sanitizers -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-sanitizers -j 2
# Leaks are not looked for: the font and accessibility libraries keep caches for the process's
# life and would be reported at exit.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-sanitizers
ctest --output-on-failure --timeout 900
