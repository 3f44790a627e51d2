#!/usr/bin/env bash
# Saving is atomic under a crash: a driver saves a document (then a preferences file) over and
# over through the program's save path; each round kills it with SIGKILL at a random moment
# and the file on disk must be exactly the old content or the new one, never missing, empty or
# partial. Every round saves again in the same folder, so whatever an earlier kill left behind
# must not stop the next save; what a kill leaves beside the file is readable by no one else, and
# the next save in that folder removes it.
#   save_crash.sh DRIVER [ROUNDS]   (SAVE_CRASH_SEED=n replays a run's kill moments)
set -euo pipefail
driver=$(realpath "$1")
rounds=${2:-50}
seed=${SAVE_CRASH_SEED:-$$}
RANDOM=$seed
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL ($1 round $2 of $rounds, SAVE_CRASH_SEED=$seed): $3" >&2; exit 1; }

run_mode() { # document|preferences, file name
    local mode=$1 dir=$work/$1 expected=$work/$1-expected
    local target=$dir/$2
    mkdir -p "$dir" "$expected"
    "$driver" expected "$mode" "$expected"
    local found_a=0 found_b=0 round started=$SECONDS
    for ((round = 1; round <= rounds; round++)); do
        local out=$work/out err=$work/err
        "$driver" save "$mode" "$target" >"$out" 2>"$err" &
        pid=$!
        local deadline=$((SECONDS + 20))
        until grep -qx ready "$out"; do
            kill -0 "$pid" 2>/dev/null ||
                fail "$mode" "$round" "the driver stopped before its first save: $(cat "$err")"
            [ $SECONDS -lt $deadline ] || fail "$mode" "$round" "no first save within 20 s"
            sleep 0.01
        done
        sleep "$(printf '0.%03d' $((RANDOM % 201)))"
        kill -0 "$pid" 2>/dev/null ||
            fail "$mode" "$round" "the driver stopped on its own: $(cat "$err")"
        kill -9 "$pid"
        local status=0
        wait "$pid" 2>/dev/null || status=$?
        pid=
        [ "$status" -eq 137 ] || fail "$mode" "$round" "driver ended with status $status, not by SIGKILL"

        [ -e "$target" ] || fail "$mode" "$round" "the file is missing after the kill"
        # A copy cut short by the kill is readable by no one the file itself is not (the user
        # alone, for a private file), and the next save removes it.
        local others readable
        others=$(printf '%o' $(( ~0$(stat -c %a "$target") & 0777 )))
        readable=$(find "$dir" -mindepth 1 ! -path "$target" -perm "/$others")
        [ -z "$readable" ] || fail "$mode" "$round" "left readable beyond the file's mode: $readable"
        [ "$(find "$dir" -mindepth 1 ! -path "$target" | wc -l)" -le 1 ] ||
            fail "$mode" "$round" "an earlier save's leftover was not removed: $(ls -A "$dir")"
        if cmp -s "$target" "$expected/A"; then
            found_a=$((found_a + 1))
        elif cmp -s "$target" "$expected/B"; then
            found_b=$((found_b + 1))
        else
            fail "$mode" "$round" "the file ($(stat -c %s "$target") bytes) is neither A \
($(stat -c %s "$expected/A") bytes) nor B ($(stat -c %s "$expected/B") bytes): \
$(cmp "$target" "$expected/A" 2>&1 | head -n 1); $(cmp "$target" "$expected/B" 2>&1 | head -n 1)"
        fi
    done
    local leftovers
    leftovers=$(find "$dir" -mindepth 1 ! -path "$target" | wc -l)
    echo "$mode: $rounds rounds killed mid-save; found A $found_a times, B $found_b times;" \
         "$(stat -c %s "$expected/A")/$(stat -c %s "$expected/B") bytes;" \
         "$leftovers leftover files beside it; $((SECONDS - started)) s"
}

# A private document (0600) saved again under the usual umask, and preferences made under it.
umask 022
mkdir -p "$work/document"
(umask 077 && echo "ancien document" >"$work/document/Tableau 1")
run_mode document "Tableau 1"
run_mode preferences "Pref Vek Rovuzu"
echo "PASS (SAVE_CRASH_SEED=$seed)"
