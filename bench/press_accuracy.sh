#!/usr/bin/env bash
# Measures how accurately Vek Rovuzu records the moment of each press, beside Kronometer (a
# KDE stopwatch) in the same run, and prints a Markdown section for the README's performance
# section on standard output; progress goes to standard error.
#
#   bash bench/press_accuracy.sh [--program PATH [--label NAME]]... [--before PATH]
#                                [--laps N] [--keys-idle N] [--keys-loaded N]
#                                [--mouse-idle N] [--mouse-loaded N] [--no-kronometer]
#                                [--interval MS] [--screenshots DIR] [--keep DIR]
#
#   --program PATH    a build of Vek Rovuzu to measure (default build/vek-rovuzu); may be
#                     given several times, each build is measured in the same run
#   --label NAME      the name of the --program just before it in the table
#   --before PATH     one more build, labelled "before" (an older commit's, say)
#   --laps N          lap presses per run (default 40)
#   --keys-idle N, --keys-loaded N, --mouse-idle N, --mouse-loaded N
#                     runs per program of each condition (defaults 2, 3, 1, 1)
#   --no-kronometer   measures the builds of Vek Rovuzu alone
#   --interval MS     time between presses (default 1237; with whole milliseconds every
#                     lap's true time is a whole number of ms, and with 1237 every tenth lap
#                     falls exactly on a hundredth's start: the report's "misses on a
#                     boundary" counts those it missed)
#   --screenshots DIR keeps two screenshots of each run in DIR (after the fifth lap and after
#                     the last), to see where the presses land
#   --keep DIR        keeps each run's files in DIR (the presses as sent, what was recorded,
#                     the programs' output) instead of a temporary folder
#
# Each run starts the program afresh under Xvfb with openbox, in a fresh HOME,
# XDG_CONFIG_HOME, XDG_STATE_HOME and XDG_DATA_HOME; all runs share one private D-Bus
# session. bench/press_clock.cpp sends the presses through XTest at exact deadlines on
# CLOCK_MONOTONIC: the start, then the laps 1.237 s apart; the true running time of lap k is
# the time its press was sent less the start press's. Keys: Return in Vek Rovuzu (Départ,
# then Intermédiaire as the default button), Space then Return in Kronometer (its own
# shortcuts for Start and Lap). Mouse: clicks on the start button and then on the lap
# button, each held 120 to 239 ms (the same sequence for every program). "Loaded" runs
# nproc + 1 busy loops from before the start until the list has been read. What was
# recorded comes from Vek Rovuzu's journal ($XDG_STATE_HOME/vek-rovuzu/liste-en-cours) and
# from Kronometer's saved session ($XDG_DATA_HOME/kronometer/sessions.json, saved through
# its "Save As" after a pause). A press is exact when the recorded hundredth is the one in
# which it was sent. The programs take turns: each run of a condition is played by every
# program before the next. About 55 s a run; 14 runs with the defaults, 21 with --before.
set -uo pipefail

script=$(realpath "${BASH_SOURCE[0]}")
root=$(dirname "$(dirname "$script")")

interval_ms=1237
key_hold_ms=60
vek_title="Vek Rovuzu"
# Places of the buttons in the windows, from the top left corner of the window's inside
# (below the window manager's frame). Vek Rovuzu's layout is fixed in pixels at scale 1
# (src/main_window/Window1.cpp); Kronometer's toolbar, as it lays itself out here with its
# built-in settings (menu bar hidden), was read from a screenshot.
vek_start_x=459 vek_start_y=245 vek_lap_x=459 vek_lap_y=303
kron_start_x=28 kron_start_y=24 kron_lap_x=183 kron_lap_y=24

say() { echo "press_accuracy: $*" >&2; }

# ---------------------------------------------------------------------------------------
# The runs. This part runs inside Xvfb and the private D-Bus session. It writes one line a
# run to $results: label, condition, run number, exact presses, laps, median and worst error
# (ms), misses on a boundary, how late the X server stamped the start press and at most a lap
# press (ms), tab-separated, "-" where the run gave no figures; and every lap's error to
# $errors.

inner() {
    local work=$1 press_clock=$2 plan=$3 results=$4 errors=$5 laps=$6 shots=$7 interval_ms=$8
    : > "$results"
    : > "$errors"

    openbox > "$work/openbox.log" 2>&1 &
    local wm=$!
    local i
    for i in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done

    export HOME XDG_CONFIG_HOME XDG_STATE_HOME XDG_DATA_HOME XDG_CACHE_HOME
    local run_number=0 run pid="" loops=()
    fresh_run() {
        run_number=$((run_number + 1))
        run=$work/run-$run_number
        HOME=$run/home XDG_CONFIG_HOME=$run/config XDG_STATE_HOME=$run/state
        XDG_DATA_HOME=$run/data XDG_CACHE_HOME=$run/cache
        mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME/vek-rovuzu" "$XDG_DATA_HOME" \
            "$XDG_CACHE_HOME"
        chmod 700 "$XDG_STATE_HOME/vek-rovuzu"
        pid=""
    }
    start_loops() {
        local n
        for n in $(seq $(($(nproc) + 1))); do
            sh -c 'while :; do :; done' &
            loops+=($!)
        done
    }
    stop_loops() {
        local loop
        for loop in "${loops[@]}"; do kill "$loop" 2>/dev/null; wait "$loop" 2>/dev/null; done
        loops=()
    }
    gone() { [ ! -e "/proc/$pid" ] || [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = Z ]; }
    stop_program() {
        [ -n "$pid" ] || return 0
        kill -TERM "$pid" 2>/dev/null
        for i in $(seq 50); do gone && break; sleep 0.1; done
        gone || kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        pid=""
    }
    # The visible window that matches, waiting up to 60 s for it: --name TITLE (a pattern) or
    # --class CLASS (xdotool's --name does not match Kronometer's title, "Untitled — Kronometer").
    window_of() {
        timeout 60 xdotool search --sync --onlyvisible "$1" "$2" 2>/dev/null | head -n 1
    }
    # Where the inside of a window begins on the screen: "X Y".
    origin_of() {
        xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF}
                                 /Absolute upper-left Y/ {y = $NF} END {print x, y}'
    }
    # Two screenshots while the presses go on, when asked: after the fifth lap, and at the end.
    early_shot() {
        [ -n "$shots" ] || return 0
        ( sleep "$(awk -v i="$interval_ms" 'BEGIN {print (1000 + 5.5 * i) / 1000}')"
          import -window root "$shots/$1-lap5.png" 2>/dev/null ) &
    }
    late_shot() {
        [ -n "$shots" ] || return 0
        import -window root "$shots/$1-end.png" 2>/dev/null
    }

    # Recorded running times, in hundredths, one line per lap, from each program's own file.
    vek_recorded() { # journal
        python3 - "$1" <<'EOF'
import sys
rows = []
for line in open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n"):
    f = line.split("\t")
    if f[0] == "C":
        rows = []
    elif f[0] == "A" and len(f) == 4:
        rows.append(f[1:4])
    elif f[0] == "S" and len(f) == 4 and int(f[1]) < len(rows) and int(f[2]) < 3:
        rows[int(f[1])][int(f[2])] = f[3]
    elif f[0] == "R" and len(f) == 2 and int(f[1]) < len(rows):
        del rows[int(f[1])]
# Row 0 is the start; each further row is a lap, its running time "H:MM:SS:CC" in column 1.
for label, time, _ in rows[1:]:
    h, m, s, c = (int(x) for x in time.strip().split(":"))
    print(((h * 60 + m) * 60 + s) * 100 + c)
EOF
    }
    kron_recorded() { # sessions.json
        python3 - "$1" <<'EOF'
import json, sys
laps = json.load(open(sys.argv[1]))["sessions"][-1]["laps"]
for lap in laps:
    # The running time as it shows it, "MM:SS.CC" (hours first past an hour).
    *hm, sc = lap["abstime"].split(":")
    s, c = sc.split(".")
    minutes = 0
    for x in hm:
        minutes = minutes * 60 + int(x)
    hundredths = (minutes * 60 + int(s)) * 100 + int(c)
    if hundredths != lap["time"] // 10:
        print(f"shown {lap['abstime']} but kept {lap['time']} ms", file=sys.stderr)
    print(hundredths)
EOF
    }
    count_lines() { if [ -s "$1" ]; then wc -l < "$1"; else echo 0; fi; }

    # One run: program kind, path, label, input (keys or mouse), load (idle or loaded), number.
    one_run() {
        local kind=$1 path=$2 label=$3 input=$4 load=$5 number=$6
        fresh_run
        local name; name=$(echo "$label-$input-$load-$number" | tr -c 'A-Za-z0-9_\n-' _)
        say "$label, $input, $load, run $number"
        [ "$load" = loaded ] && start_loops
        local title=()
        if [ "$kind" = vek ]; then
            "$path" > "$run/program.log" 2>&1 &
            pid=$!
            title=(--name "^$vek_title\$")
        else
            "$path" > "$run/program.log" 2>&1 &
            pid=$!
            title=(--class kronometer)
        fi
        local window; window=$(window_of "${title[@]}")
        local failure=""
        if [ -z "$window" ]; then
            failure="no window"
        else
            sleep 1
            xdotool windowactivate --sync "$window" 2>/dev/null
            sleep 0.5
            local clock_status=0
            early_shot "$name"
            if [ "$input" = keys ]; then
                local start_key=Return lap_key=Return
                [ "$kind" = kron ] && start_key=space
                "$press_clock" keys "$laps" "$interval_ms" "$start_key" "$lap_key" \
                    --hold "$key_hold_ms" > "$run/presses" 2> "$run/press_clock.log" ||
                    clock_status=1
            else
                local x y sx sy lx ly
                read -r x y <<< "$(origin_of "$window")"
                if [ "$kind" = vek ]; then
                    sx=$((x + vek_start_x)) sy=$((y + vek_start_y))
                    lx=$((x + vek_lap_x)) ly=$((y + vek_lap_y))
                else
                    sx=$((x + kron_start_x)) sy=$((y + kron_start_y))
                    lx=$((x + kron_lap_x)) ly=$((y + kron_lap_y))
                fi
                "$press_clock" clicks "$laps" "$interval_ms" "$sx" "$sy" "$lx" "$ly" \
                    > "$run/presses" 2> "$run/press_clock.log" || clock_status=1
            fi
            sleep 0.5
            late_shot "$name"
            [ $clock_status = 0 ] || failure="the presses could not be sent ($(cat "$run/press_clock.log"))"
            grep -q '^realtime no' "$run/press_clock.log" &&
                say "  the presses are sent without the real-time scheduler"

            if [ "$kind" = vek ]; then
                local journal=$XDG_STATE_HOME/vek-rovuzu/liste-en-cours
                for i in $(seq 100); do
                    vek_recorded "$journal" > "$run/recorded" 2>/dev/null
                    [ "$(count_lines "$run/recorded")" -ge "$laps" ] && break
                    sleep 0.1
                done
            else
                # Kronometer saves a session only when paused: Space pauses, then "Save As".
                xdotool windowactivate --sync "$window" 2>/dev/null
                xdotool key space
                sleep 0.5
                xdotool key ctrl+shift+s
                local dialog; dialog=$(timeout 10 xdotool search --sync --onlyvisible \
                                       --name '^Save Session' 2>/dev/null | head -n 1)
                if [ -n "$dialog" ]; then
                    xdotool windowactivate --sync "$dialog" 2>/dev/null
                    xdotool type --delay 5 "run $number" && xdotool key Return
                fi
                local session=$XDG_DATA_HOME/kronometer/sessions.json
                for i in $(seq 100); do
                    [ -s "$session" ] && kron_recorded "$session" > "$run/recorded" \
                        2> "$run/recorded.log" && break
                    sleep 0.1
                done
                [ -s "$run/recorded.log" ] && say "  $(head -n 1 "$run/recorded.log")"
            fi
            if [ -z "$failure" ] && [ "$(count_lines "$run/recorded")" != "$laps" ]; then
                failure="$(count_lines "$run/recorded") laps recorded for $laps presses"
            fi
        fi
        stop_program
        stop_loops

        if [ -n "$failure" ]; then
            say "  $failure: no figures"
            printf '%s\t%s\t%s\t-\t%s\t-\t-\t-\t-\t-\n' "$label" "$input $load" "$number" "$laps" \
                >> "$results"
            return
        fi
        # Lap k: true = sent_k - sent_0 (ms); exact when floor(true / 10) is the recorded
        # hundredth; error = the recorded hundredth's start less the true time. A lap whose
        # true time is a hundredth's start to within 50 us is "on a boundary": a program that
        # dates it a microsecond early records the hundredth before.
        python3 - "$run/presses" "$run/recorded" "$label" "$input $load" >> "$errors" \
            2> "$run/figures" <<'EOF'
import statistics, sys
presses, recorded, label, condition = sys.argv[1:5]
sent = [l.split() for l in open(presses) if l.startswith("press ")]
truths = [float(f[2]) for f in sent[1:]]
stamps = [f[6] for f in sent]
hundredths = [int(l) for l in open(recorded)]
exact, on_boundary, errors = 0, 0, []
for truth, kept in zip(truths, hundredths):
    exact += int(truth // 10) == kept
    on_boundary += int(truth // 10) != kept and truth % 10 < 0.05
    errors.append(kept * 10 - truth)
    print(f"{label}\t{condition}\t{kept * 10 - truth:.3f}")
worst = max(errors, key=abs)
stamp_start = stamps[0] if stamps[0] == "-" else f"{float(stamps[0]):.1f}"
stamp_laps = "-" if "-" in stamps else f"{max(float(x) for x in stamps[1:]):.1f}"
print(f"{exact}\t{len(errors)}\t{statistics.median(errors):.1f}\t{worst:.1f}\t{on_boundary}\t"
      f"{stamp_start}\t{stamp_laps}", file=sys.stderr)
EOF
        local exact count median worst boundary stamp_start stamp_laps
        IFS=$'\t' read -r exact count median worst boundary stamp_start stamp_laps < "$run/figures"
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$label" "$input $load" "$number" \
            "$exact" "$count" "$median" "$worst" "$boundary" "$stamp_start" "$stamp_laps" >> "$results"
        say "  exact $exact of $count ($boundary missed on a boundary), median error $median ms," \
            "worst $worst ms; X server stamped the start $stamp_start ms late, a lap at most $stamp_laps ms"
    }

    local kind path label input load number
    while IFS=$'\t' read -r kind path label input load number; do
        one_run "$kind" "$path" "$label" "$input" "$load" "$number" < /dev/null
    done < "$plan"

    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
}

if [ "${1:-}" = --inner ]; then
    shift
    inner "$@"
    exit 0
fi

# ---------------------------------------------------------------------------------------
# Options, the tool, the plan of runs, the report.

usage() { sed -n '2,/^set /p' "$script" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
programs=() labels=() keep=""
laps=40 keys_idle=2 keys_loaded=3 mouse_idle=1 mouse_loaded=1 kronometer=1 shots=""
number_option() { [[ $2 =~ ^[0-9]+$ ]] || { say "$1 takes a number"; usage; }; }
while [ $# -gt 0 ]; do
    [ $# -ge 2 ] || [ "$1" = --no-kronometer ] || usage
    case $1 in
        --program) programs+=("$(realpath "$2")"); labels+=(""); shift 2 ;;
        --before) programs+=("$(realpath "$2")"); labels+=("before"); shift 2 ;;
        --label)
            [ ${#programs[@]} -gt 0 ] || { programs+=("$root/build/vek-rovuzu"); labels+=(""); }
            labels[${#labels[@]} - 1]=$2; shift 2 ;;
        --laps) number_option "$@"; laps=$2; shift 2 ;;
        --keys-idle) number_option "$@"; keys_idle=$2; shift 2 ;;
        --keys-loaded) number_option "$@"; keys_loaded=$2; shift 2 ;;
        --mouse-idle) number_option "$@"; mouse_idle=$2; shift 2 ;;
        --mouse-loaded) number_option "$@"; mouse_loaded=$2; shift 2 ;;
        --no-kronometer) kronometer=0; shift ;;
        --interval) [[ $2 =~ ^[0-9]+(\.[0-9]+)?$ ]] || usage; interval_ms=$2; shift 2 ;;
        --screenshots) shots=$(realpath -m "$2"); mkdir -p "$shots"; shift 2 ;;
        --keep) keep=$(realpath -m "$2"); shift 2 ;;
        *) usage ;;
    esac
done
[ "$laps" -ge 1 ] || { say "--laps takes at least 1"; exit 2; }
# The default program comes first when only --before was given.
if [ ${#programs[@]} = 0 ] || { [ ${#programs[@]} = 1 ] && [ "${labels[0]}" = before ]; }; then
    programs=("$root/build/vek-rovuzu" "${programs[@]}")
    labels=("" "${labels[@]}")
fi
for i in "${!programs[@]}"; do
    if [ ! -x "${programs[$i]}" ]; then
        say "no program at ${programs[$i]}"
        exit 1
    fi
    [ -n "${labels[$i]}" ] || labels[i]="Vek Rovuzu$([ "$i" = 0 ] || echo " $((i + 1))")"
    [ "${labels[$i]}" = before ] && labels[i]="Vek Rovuzu, before"
done
kron=$(command -v kronometer || true)
if [ $kronometer = 1 ] && [ -z "$kron" ]; then
    say "no kronometer found (apt-get install kronometer), measuring without it"
    kronometer=0
fi
for tool in Xvfb xvfb-run openbox xdotool xwininfo xprop dbus-run-session python3; do
    command -v "$tool" > /dev/null || { say "$tool is missing"; exit 1; }
done

started=$SECONDS
if [ -n "$keep" ]; then
    work=$keep
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

press_clock=$root/build-bench/press_clock
if [ ! -x "$press_clock" ] || [ "$root/bench/press_clock.cpp" -nt "$press_clock" ]; then
    say "compiling the press clock"
    mkdir -p "$(dirname "$press_clock")"
    # shellcheck disable=SC2046 # pkg-config's flags are words
    flock /tmp/vek-build.lock g++ -std=c++20 -O2 -Wall -Wextra -o "$press_clock" \
        "$root/bench/press_clock.cpp" $(pkg-config --cflags --libs x11 xtst xi) ||
        { say "the press clock did not compile"; exit 1; }
fi

# The plan: each condition's run n is played by every program in turn, then run n + 1.
plan=$work/plan
: > "$plan"
for condition in "keys idle $keys_idle" "keys loaded $keys_loaded" "mouse idle $mouse_idle" \
                 "mouse loaded $mouse_loaded"; do
    read -r input load runs <<< "$condition"
    for number in $(seq "$runs"); do
        for i in "${!programs[@]}"; do
            printf 'vek\t%s\t%s\t%s\t%s\t%s\n' "${programs[$i]}" "${labels[$i]}" "$input" "$load" \
                "$number" >> "$plan"
        done
        [ $kronometer = 1 ] &&
            printf 'kron\t%s\tKronometer\t%s\t%s\t%s\n' "$kron" "$input" "$load" "$number" >> "$plan"
    done
done
say "$(wc -l < "$plan") runs of $laps laps, about $(awk -v r="$(wc -l < "$plan")" -v l="$laps" \
    -v i="$interval_ms" 'BEGIN {printf "%.0f", r * (l * i / 1000 + 8) / 60}') minutes"

results=$work/results errors=$work/errors
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
    bash "$script" --inner "$work" "$press_clock" "$plan" "$results" "$errors" "$laps" "$shots" \
    "$interval_ms" 2> >(grep --line-buffered -v 'fd limit' >&2)

# --- report --------------------------------------------------------------------------------

export LC_ALL=C # decimal points in the figures, whatever the user's locale

# "median worst count" of the errors of one label and condition, all its runs together.
pooled() {
    awk -F'\t' -v l="$1" -v c="$2" '$1 == l && $2 == c {print $3}' "$errors" | sort -g |
        awk '{v[NR] = $1; a = $1 < 0 ? -$1 : $1; if (NR == 1 || a > worst_abs) {worst_abs = a; worst = $1}}
             END { if (NR == 0) { print "- - 0"; exit }
                   m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                   printf "%.1f %.1f %d\n", m, worst, NR }'
}
signed() { case $1 in -) echo "—" ;; -0 | -0.0) echo "${1#-} ms" ;; -*) echo "−${1#-} ms" ;; *) echo "+$1 ms" ;; esac; }
shown_path() {
    local path; path=$(realpath -m --relative-to="$root" "$1")
    case $path in ../*) echo "$1" ;; *) echo "$path" ;; esac
}
revision_of() {
    local dir; dir=$(dirname "$1")
    local commit; commit=$(git -C "$dir" rev-parse --short HEAD 2>/dev/null) ||
        { echo "built $(date -r "$1" '+%Y-%m-%d %H:%M')"; return; }
    if git -C "$dir" diff --quiet HEAD -- 2>/dev/null; then echo "tree at commit $commit"
    else echo "tree at commit $commit with uncommitted changes"; fi
}

most_runs=$(printf '%s\n' "$keys_idle" "$keys_loaded" "$mouse_idle" "$mouse_loaded" | sort -n | tail -n 1)
all_labels=("${labels[@]}")
[ $kronometer = 1 ] && all_labels+=("Kronometer")
cpu_model=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
{
    echo "### How accurately each press is recorded"
    echo
    echo "Measured $(date '+%Y-%m-%d') on ${cpu_model:-an unknown CPU}, $(nproc) cores, Linux $(uname -r),"
    echo "under Xvfb with openbox; \"loaded\" runs $(($(nproc) + 1)) busy loops (\`sh -c 'while :; do :; done'\`,"
    echo "one more than the cores) from before the program starts until its list has been read;"
    echo "the machine may run other work meanwhile."
    for i in "${!programs[@]}"; do
        echo "${labels[$i]}: \`$(shown_path "${programs[$i]}")\` ($(revision_of "${programs[$i]}"))."
    done
    [ $kronometer = 1 ] &&
        echo "Kronometer $(dpkg-query -W -f='${Version}' kronometer 2>/dev/null), a KDE stopwatch, in the same run, the programs taking turns."
    echo
    echo "Each run starts the program afresh and sends, through XTest at exact deadlines on the"
    echo "monotonic clock (\`bench/press_clock.cpp\`, real-time scheduled), the start press and then"
    echo "$laps lap presses $(awk -v i="$interval_ms" 'BEGIN {print i / 1000}') s apart; a lap's true running time is the time its press was sent less"
    echo "the start press's. Keys: Return (Kronometer: Space, then Return); mouse: clicks on the"
    echo "start and lap buttons, each held 120 to 239 ms (a fixed sequence). A lap is exact when the"
    echo "hundredth recorded (Vek Rovuzu's journal, Kronometer's saved session) is the one in which"
    echo "the key or button went down; the error is that hundredth's start less the true time."
    echo
    # Two tables of one shape: rows program x condition, a column per run.
    table() { # exact | errors
        local kind=$1
        if [ "$kind" = exact ]; then
            printf '| program | condition |'
            for n in $(seq "$most_runs"); do printf ' run %d: exact of %d |' "$n" "$laps"; done
            echo ' misses on a boundary | median error | worst error | laps |'
        else
            printf '| program | condition |'
            for n in $(seq "$most_runs"); do printf ' run %d: median, worst (X: start, laps) |' "$n"; done
            echo
        fi
        printf '| --- | --- |'
        for n in $(seq "$most_runs"); do printf ' --- |'; done
        [ "$kind" = exact ] && printf ' --- | --- | --- | --- |'
        echo
        local label condition n cell median worst count
        for label in "${all_labels[@]}"; do
            for condition in "keys idle" "keys loaded" "mouse idle" "mouse loaded"; do
                awk -F'\t' -v l="$label" -v c="$condition" '$1 == l && $2 == c {found = 1}
                    END {exit !found}' "$results" || continue
                printf '| %s | %s |' "$label" "${condition/ /, }"
                for n in $(seq "$most_runs"); do
                    cell=$(awk -F'\t' -v l="$label" -v c="$condition" -v n="$n" -v kind="$kind" '
                        function signed(v) { if (v ~ /^-0(\.0*)?$/) v = substr(v, 2)
                                             return v == "-" ? "—" : v < 0 ? "−" substr(v, 2) : "+" v }
                        $1 == l && $2 == c && $3 == n {
                            if ($4 == "-") print "—"
                            else if (kind == "exact") print $4
                            else print signed($6) ", " signed($7) " ms (" signed($9) ", " signed($10) ")" }' "$results")
                    printf ' %s |' "${cell:-}"
                done
                if [ "$kind" = exact ]; then
                    read -r median worst count <<< "$(pooled "$label" "$condition")"
                    printf ' %s | %s | %s | %s |' "$(awk -F'\t' -v l="$label" -v c="$condition" '
                        $1 == l && $2 == c && $8 != "-" {n += $8; seen = 1}
                        END {print seen ? n : "—"}' "$results")" \
                        "$(signed "$median")" "$(signed "$worst")" "$count"
                fi
                echo
            done
        done
    }
    table exact
    echo
    echo "\"Misses on a boundary\" counts the laps missed whose true time is the start of a hundredth"
    boundary_laps=$(awk -v i="$interval_ms" -v n="$laps" 'BEGIN {
        for (k = 1; k <= n; k++) { t = k * i; if (t - int(t / 10) * 10 < 0.05) s = s (s ? ", " : "") k }
        print s ? "here laps " s : "no lap here" }')
    echo "(to within 50 µs, $boundary_laps, their presses sent to the microsecond): a program that"
    echo "dates such a press a microsecond early, or on a clock of whole milliseconds, records the"
    echo "hundredth before, an error of \"−10 ms\" here that is really under one. The median and worst"
    echo "errors are over all the laps of a row's runs (worst: the largest in size). Each run alone"
    echo "below, with how late the X server dated the start press and, at most, a lap press (X: the"
    echo "middle of the millisecond of its timestamp, from XInput 2 raw events, less the time the press"
    echo "was sent): a program that dates presses by their events can do no better than those stamps."
    echo
    table errors
    echo
    echo "To measure again: \`bash bench/press_accuracy.sh\` (about $(( (SECONDS - started + 30) / 60 )) min;"
    echo "\`--before PATH\` adds an older build, \`--program PATH --label NAME\` another; \`--help\`)."
}
say "done in $((SECONDS - started)) s"
