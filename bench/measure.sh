#!/usr/bin/env bash
# Measures Vek Rovuzu as a whole under Xvfb, beside a bare Qt 6 program of the same shape
# (bench/bare_window.cpp) in the same run, runs its in-process benchmarks and prints the
# README's "## Performance" section (Markdown) on standard output.
#
#   bash bench/measure.sh [--program PATH] [--label NAME] [--write-readme]
#
#   --program PATH   the program to measure (default: build-bench/vek-rovuzu, built here as a
#                    Release build with the benchmarks). When PATH's build folder holds
#                    bench/bench_core and bench/bench_documents, those benchmarks are run, so
#                    a build of an older commit gives its own figures; else build-bench's.
#   --label NAME     a name for the measured program in the section ("before", say)
#   --write-readme   also puts the section in place of README.md's "## Performance" section
#
# Whole-program figures come from the real program under Xvfb (no window manager), driven
# with xdotool and watched by bench/xprobe.cpp through the X Damage and XTest extensions;
# each run gets a fresh HOME, XDG_CONFIG_HOME and XDG_STATE_HOME, and all runs share one
# private D-Bus session. Nothing here judges a figure: a figure that could not be taken
# (a wait that timed out, a build that failed) is printed as "—". Progress goes to standard
# error. Takes about seven minutes.
set -uo pipefail

script=$(realpath "${BASH_SOURCE[0]}")
root=$(dirname "$(dirname "$script")")
bench_build=$root/build-bench

# Start-up runs, 20 s windows for CPU, wake-ups and repaints, key presses per list length.
startup_runs=10
load_runs=3
load_seconds=20
presses=50
open_runs=3
welcome_seconds=1.4
main_title="Vek Rovuzu"
welcome_title="Bienvenue dans Vek Rovuzu"
recovered_title="Vek Rovuzu — liste récupérée"
open_title="Ouvrir une liste"
bare_title="Bare Qt window"

say() { echo "measure: $*" >&2; }

# ---------------------------------------------------------------------------------------
# Whole-program runs. This part runs inside Xvfb and the private D-Bus session; it writes
# "key value..." lines to the results file.

inner() {
    local program=$1 probe=$2 results=$3 work=$4 bare=$5
    : > "$results"
    record() { echo "$*" >> "$results"; }
    # A panel on the bus: during a run the program shows its status item, whose tooltip follows
    # the running time.
    /usr/bin/python3 "$(dirname "$script")/panel_watcher.py" > "$work/panel.log" 2>&1 &
    local panel=$!
    trap 'kill $panel 2>/dev/null' RETURN

    export XDG_CONFIG_HOME XDG_STATE_HOME HOME
    local run_number=0 run pid journal
    fresh_run() {
        run_number=$((run_number + 1))
        run=$work/run-$run_number
        XDG_CONFIG_HOME=$run/config XDG_STATE_HOME=$run/state HOME=$run/home
        mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME/vek-rovuzu" "$HOME"
        chmod 700 "$XDG_STATE_HOME/vek-rovuzu"
        journal=$XDG_STATE_HOME/vek-rovuzu/liste-en-cours
        pid=""
    }
    # Starts the program and waits until the window titled $1 is painted; the probe's lines
    # are left in $run/launch. Status 1 when it was not painted in time.
    launch() { # title [command...]: the program by default
        local until=$1; shift
        [ $# -gt 0 ] || set -- "$program"
        "$probe" launch --until "$until" --timeout 60 --log "$run/program.log" -- "$@" \
            > "$run/launch" 2> "$run/probe.log"
        local status=$?
        pid=$(awk '$1 == "pid" {print $2}' "$run/launch")
        return $status
    }
    painted_at() { # title → ms from the start, as the probe saw it
        awk -v t="$1" '$1 == "painted" { $1 = ""; ms = $2; $2 = ""; sub(/^  /, "");
                       if ($0 == t) { print ms; exit } }' "$run/launch"
    }
    gone() { [ ! -e "/proc/$pid" ] || [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = Z ]; }
    stop_program() {
        [ -n "$pid" ] || return 0
        kill -TERM "$pid" 2>/dev/null
        local i
        for i in $(seq 50); do gone && return 0; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null
        for i in $(seq 50); do gone && return 0; sleep 0.1; done
    }
    window_of() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
    focus() { # title: gives that window the input focus
        local window; window=$(window_of "$1")
        [ -n "$window" ] && xdotool windowfocus --sync "$window" && sleep 0.3
    }
    rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null; }
    rows_in_journal() { grep -c '^A' "$journal" 2>/dev/null; }
    # One line per thread: tid, CPU nanoseconds, voluntary + involuntary context switches,
    # name. Then the wall clock in nanoseconds.
    snapshot() {
        local task
        for task in /proc/"$pid"/task/*; do
            printf '%s %s %s %s\n' "${task##*/}" "$(awk '{print $1}' "$task/schedstat")" \
                "$(awk '/ctxt_switches/ {n += $2} END {print n}' "$task/status")" \
                "$(cat "$task/comm")"
        done 2>/dev/null
        echo "wall $(date +%s%N)"
    }
    # Prints: CPU % of one core, wake-ups per second; per-thread wake-ups go to $3.
    compare_snapshots() {
        awk -v threads="$3" '
            FNR == NR { if ($1 == "wall") w0 = $2; else { c0[$1] = $2; s0[$1] = $3 } next }
            $1 == "wall" { w1 = $2; next }
            ($1 in c0) { cpu += $2 - c0[$1]; d = $3 - s0[$1]; wakes += d
                         name = $4; for (i = 5; i <= NF; i++) name = name " " $i
                         per[name] += d }
            END { secs = (w1 - w0) / 1e9
                  for (n in per) printf "%s\t%.1f\n", n, per[n] / secs > threads
                  printf "%.3f %.2f\n", cpu / (w1 - w0) * 100, wakes / secs }' "$1" "$2"
    }

    say "start-up, $startup_runs runs"
    local i
    for i in $(seq "$startup_runs"); do
        fresh_run
        if launch "$main_title"; then
            local welcome main
            welcome=$(painted_at "$welcome_title")
            main=$(painted_at "$main_title")
            [ -n "$welcome" ] && record startup_welcome "$welcome"
            [ -n "$main" ] && record startup_main "$main"
            [ -n "$main" ] && record startup_main_less_welcome \
                "$(awk -v m="$main" -v w="$welcome_seconds" 'BEGIN {print m - w * 1000}')"
            sleep 2
            local rss; rss=$(rss_kib)
            [ -n "$rss" ] && record rss_idle "$rss"
        else
            say "  run $i: the main window was not painted within 60 s"
        fi
        stop_program
        if [ -x "$bare" ]; then
            fresh_run
            if launch "$bare_title" "$bare"; then
                record bare_startup "$(painted_at "$bare_title")"
            fi
            stop_program
        fi
    done

    say "CPU, wake-ups and repaints, $load_runs runs of ${load_seconds} s idle and ${load_seconds} s running"
    for i in $(seq "$load_runs"); do
        fresh_run
        if launch "$main_title" && focus "$main_title"; then
            # The focus wakes the comment field's caret, which blinks for 10 s and then
            # rests: the idle figures are those of a program left alone.
            sleep 12
            local phase
            for phase in idle running; do
                if [ $phase = running ]; then
                    xdotool key Return # "Départ"
                    # The comment field's caret blinks for 10 s after a key, then rests: the
                    # figures are those of a run that goes on.
                    sleep 12
                    if [ "$(rows_in_journal)" -lt 1 ]; then
                        say "  run $i: Return did not start the stopwatch"
                        break
                    fi
                    record "status_items $(grep -c '^registered' "$work/panel.log")"
                fi
                snapshot > "$run/before-$phase"
                local repaints
                repaints=$("$probe" watch "$load_seconds" "$main_title" 2>> "$run/probe.log")
                snapshot > "$run/after-$phase"
                local cpu_wakes
                cpu_wakes=$(compare_snapshots "$run/before-$phase" "$run/after-$phase" \
                            "$run/threads-$phase")
                record "cpu_$phase" "${cpu_wakes% *}"
                record "wakeups_$phase" "${cpu_wakes#* }"
                if [[ $repaints =~ repaints\ ([0-9]+) ]]; then
                    record "repaints_$phase" \
                        "$(awk -v n="${BASH_REMATCH[1]}" -v s="$load_seconds" 'BEGIN {print n / s}')"
                fi
                if [ "$i" = 1 ]; then
                    record "threads_$phase" "$(sort -t $'\t' -k2,2gr "$run/threads-$phase" |
                        awk -F'\t' '{printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2}')"
                fi
            done
        else
            say "  run $i: no main window with the focus"
        fi
        stop_program
    done

    local rows
    for rows in 0 1000 10000 100000; do
        say "Return to new row painted, list of $rows rows, $presses presses"
        local ready attempt
        for attempt in 1 2; do # a start that was not ready in time gets a second one
            fresh_run
            ready=1
            if [ "$rows" -gt 0 ]; then
                # A journal left by a run that did not end: the program puts its rows back.
                awk -v rows="$rows" -v kind=journal -f "$work/rows.awk" > "$journal"
                chmod 600 "$journal"
                launch "$recovered_title" && focus "$recovered_title" && xdotool key Escape &&
                    sleep 0.5 || ready=0
            else
                launch "$main_title" || ready=0
            fi
            [ $ready = 1 ] && focus "$main_title" && break
            ready=0
            say "  the program was not ready for the presses (attempt $attempt)"
            stop_program
        done
        if [ $ready = 1 ]; then
            xdotool key Return # "Départ"
            sleep 1.5
            local before; before=$(rows_in_journal)
            "$probe" latency "$presses" "$main_title" 2>> "$run/probe.log" |
                awk '$2 != "-" {print $2}' > "$run/latencies"
            sleep 0.5
            local added=$(( $(rows_in_journal) - before ))
            if [ "$added" = "$presses" ]; then
                sed "s/^/latency_$rows /" "$run/latencies" >> "$results"
            else
                say "  $added rows added for $presses presses: figures left out"
            fi
        fi
        stop_program
        if [ -x "$bare" ] && { [ "$rows" = 0 ] || [ "$rows" = 100000 ]; }; then
            say "the same on the bare Qt program"
            local attempt
            for attempt in 1 2; do # a start that was not ready in time gets a second one
                fresh_run
                if launch "$bare_title" "$bare" "$rows" && focus "$bare_title"; then
                    "$probe" latency "$presses" "$bare_title" 2>> "$run/probe.log" |
                        awk '$2 != "-" {print $2}' | sed "s/^/bare_latency_$rows /" >> "$results"
                    stop_program
                    break
                fi
                say "  the bare program was not ready for the presses (attempt $attempt)"
                stop_program
            done
        fi
    done

    for rows in 100000 1000000; do
        say "open a $rows-row document, $open_runs runs"
        local document=$work/document-$rows
        awk -v rows="$rows" -v kind=document -f "$work/rows.awk" > "$document"
        for i in $(seq "$open_runs"); do
            fresh_run
            if launch "$main_title" && focus "$main_title" && xdotool key ctrl+o &&
               focus "$open_title"; then
                xdotool type --delay 2 "$document"
                sleep 0.5 # the file name field's completion list comes and goes
                local settled
                # Caret blinks and the time of day (at most 100 x 20 px) are not the list's
                # drawing: rectangles under 2,500 px are left out.
                settled=$("$probe" settle "$main_title" 400 120 --smallest 2500 \
                          2>> "$run/probe.log")
                if [ "$(rows_in_journal)" -ge "$rows" ] && [ "${settled#settled }" != - ]; then
                    record "open_$rows" "${settled#settled }"
                    record "open_rss_$rows" "$(rss_kib)"
                else
                    say "  run $i: the list did not show the $rows rows ($settled)"
                fi
            else
                say "  run $i: the open dialog did not come"
            fi
            stop_program
        done
        rm -f "$document"
    done
}

if [ "${1:-}" = --inner ]; then
    shift
    inner "$@"
    exit 0
fi

# ---------------------------------------------------------------------------------------
# Options, builds, benchmarks, report.

program="" label="" write_readme=0 build_failed=0
while [ $# -gt 0 ]; do
    case $1 in
        --program) program=$(realpath "$2"); shift 2 ;;
        --label) label=$2; shift 2 ;;
        --write-readme) write_readme=1; shift ;;
        *) sed -n '2,/^set /p' "$script" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
    esac
done

started=$SECONDS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program given from another build brings its own benchmarks when that build has them.
bench_dir=$bench_build/bench
if [ -n "$program" ] && [ -x "$(dirname "$program")/bench/bench_core" ]; then
    bench_dir=$(dirname "$program")/bench
fi
if [ -z "$program" ] || [ "$bench_dir" = "$bench_build/bench" ]; then
    say "building $bench_build (Release, benchmarks)"
    if ! { [ -f "$bench_build/CMakeCache.txt" ] ||
           cmake -S "$root" -B "$bench_build" -DCMAKE_BUILD_TYPE=Release -DVEK_BENCHMARKS=ON \
               -DBUILD_TESTING=OFF > "$work/build.log" 2>&1; } ||
       ! cmake --build "$bench_build" -j 2 --target vek-rovuzu bench_core bench_documents bare-window \
           >> "$work/build.log" 2>&1; then
        build_failed=1
        say "the build failed; its last lines:"
        tail -n 20 "$work/build.log" >&2
    fi
fi
program=${program:-$bench_build/vek-rovuzu}
bare=$bench_build/bench/bare-window
if [ ! -x "$bare" ]; then
    say "building the bare Qt program"
    cmake --build "$bench_build" -j 2 --target bare-window >> "$work/build.log" 2>&1 ||
        say "the bare Qt program did not build: no figures beside it"
fi

probe=$bench_build/xprobe
if [ ! -x "$probe" ] || [ "$root/bench/xprobe.cpp" -nt "$probe" ]; then
    say "compiling the probe"
    mkdir -p "$bench_build"
    # shellcheck disable=SC2046 # pkg-config's flags are words
    g++ -std=c++20 -O2 -Wall -Wextra -o "$probe" "$root/bench/xprobe.cpp" \
        $(pkg-config --cflags --libs x11 xdamage xtst) || say "the probe did not compile"
fi

# Rows of documents and journals: "Tour N", its running time, its difference (1 to 4 s).
cat > "$work/rows.awk" <<'EOF'
function clock(t) {
    return sprintf("%d:%02d:%02d:%02d", int(t / 360000), int(t / 6000) % 60, int(t / 100) % 60, t % 100)
}
BEGIN {
    if (kind == "document") {
        line = sprintf("%61s", ""); gsub(/ /, "-", line)
        print "Tableau de chronométrage créé le 13/12/2025 à 16:20 par VekDuvida."
        print line
        print "Tours de piste, séance du matin"
        print line "-"
    }
    for (i = 1; i <= rows; i++) {
        d = 100 + (i * 7919) % 300; t += d
        printf "%sTour %d\t%s\t+  %s\n", kind == "journal" ? "A\t" : "", i, clock(t), clock(d)
    }
}
EOF

# In-process benchmarks: the median of five repetitions of each.
for suite in bench_core bench_documents; do
    if [ -x "$bench_dir/$suite" ]; then
        say "running $suite"
        "$bench_dir/$suite" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
            --benchmark_out="$work/$suite.json" --benchmark_out_format=json > /dev/null 2>&1 ||
            say "$suite failed"
    fi
done

if [ -x "$program" ] && [ -x "$probe" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
        bash "$script" --inner "$program" "$probe" "$work/results" "$work" "$bare" \
        2> >(grep -v 'fd limit' >&2)
else
    say "no program or no probe: no whole-program figures"
    : > "$work/results"
fi
results=$work/results

# --- report --------------------------------------------------------------------------------

export LC_ALL=C # decimal points in the figures, whatever the user's locale

# "median min max count p95" of the values recorded under key, each times scale.
stats() {
    awk -v k="$1" -v s="${2:-1}" '$1 == k {print $2 * s}' "$results" | sort -g |
        awk '{v[NR] = $1}
             END { if (NR == 0) { print "- - - 0 -"; exit }
                   m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                   p = int(NR * 0.95); if (p < NR * 0.95) p++
                   print m, v[1], v[NR], NR, v[p] }'
}
thousands() { echo "$1" | sed ':a; s/\B[0-9]\{3\}\>/,&/; ta'; }
# A table row: what, key, scale, printf format of one value, unit, what a run is.
# shellcheck disable=SC2059 # the format is a parameter
row() {
    local what=$1 key=$2 scale=$3 format=$4 unit=$5 runs=${6:-runs}
    read -r median low high count p95 <<< "$(stats "$key" "$scale")"
    if [ "$count" = 0 ]; then
        echo "| $what | — | — | 0 $runs |"
        return
    fi
    local m l h p
    m=$(thousands "$(printf "$format" "$median")"); l=$(thousands "$(printf "$format" "$low")")
    h=$(thousands "$(printf "$format" "$high")"); p=$(thousands "$(printf "$format" "$p95")")
    unit=${unit:+ $unit}
    if [ "$runs" = presses ]; then
        echo "| $what | $m$unit, p95 $p$unit | $l–$h$unit | $count $runs |"
    else
        echo "| $what | $m$unit | $l–$h$unit | $count $runs |"
    fi
}
shown_path() { # a path as the README writes it: from the project's folder when inside it
    local path; path=$(realpath -m --relative-to="$root" "$1")
    case $path in ../*) echo "$1" ;; *) echo "$path" ;; esac
}
# A table row: the ratio of the medians of two keys (this program's over the bare program's).
ratio_row() {
    local what=$1 ours bare
    ours=$(stats "$2" | cut -d' ' -f1); bare=$(stats "$3" | cut -d' ' -f1)
    if [ "$ours" = - ] || [ "$bare" = - ]; then
        echo "| $what | — | — | — |"
    else
        echo "| $what | $(awk -v a="$ours" -v b="$bare" 'BEGIN {printf "%.2f", a / b}') | ratio of the medians | same run |"
    fi
}
revision_of() { # a path inside a git work tree: its commit, and whether files were changed
    local dir; dir=$(dirname "$1")
    local commit; commit=$(git -C "$dir" rev-parse --short HEAD 2>/dev/null) || { echo "not in git"; return; }
    if git -C "$dir" diff --quiet HEAD -- 2>/dev/null; then echo "commit $commit"
    else echo "commit $commit with uncommitted changes"; fi
}

cpu_model=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
qt_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null | sed 's/+.*//')
program_revision=$(revision_of "$program")

section=$work/section.md
{
    echo "## Performance"
    echo
    echo "Measured $(date '+%Y-%m-%d') on ${cpu_model:-an unknown CPU}, $(nproc) cores, Linux $(uname -r),"
    echo "Debian $(cat /etc/debian_version 2>/dev/null), Qt ${qt_version:-?}; the machine may run other work"
    echo "meanwhile. Program: ${label:+$label, }\`$(shown_path "$program")\` ($program_revision);"
    echo "beside it, the bare Qt 6 program \`$(shown_path "$bare")\` (\`bench/bare_window.cpp\`: a main"
    echo "window with a menu bar, a table view, a line edit and a large label, every widget left to"
    echo "Qt's defaults; Return appends a row and selects it), measured in the same run."
    if [ $build_failed = 1 ]; then
        echo
        echo "The build of \`$(shown_path "$bench_build")\` failed: its figures are those of the binaries it held before."
    fi
    echo
    echo "The whole program, under Xvfb without a window manager, a fresh home folder each run:"
    echo
    echo "| what | median | range | runs |"
    echo "| --- | --- | --- | --- |"
    row "start → welcome window painted" startup_welcome 1 "%.0f" ms
    row "bare Qt program: start → its window painted" bare_startup 1 "%.0f" ms
    ratio_row "first window: this program ÷ the bare Qt program" startup_welcome bare_startup
    row "start → main window painted" startup_main 1 "%.0f" ms
    row "the same less the welcome window's ${welcome_seconds} s countdown" startup_main_less_welcome 1 "%.0f" ms
    row "resident memory, main window shown, idle" rss_idle 0.0009765625 "%.1f" MiB
    row "CPU over ${load_seconds} s, idle" cpu_idle 1 "%.2f" "% of one core"
    row "CPU over ${load_seconds} s, Chronomètre running" cpu_running 1 "%.2f" "% of one core"
    row "wake-ups per second, all threads, idle" wakeups_idle 1 "%.1f" ""
    row "wake-ups per second, all threads, running" wakeups_running 1 "%.1f" ""
    row "repaints per second of the main window, idle" repaints_idle 1 "%.2f" ""
    row "repaints per second of the main window, running" repaints_running 1 "%.2f" ""
    for rows in 0 1000 10000 100000; do
        row "Return → new row painted, $(thousands "$rows")-row list" "latency_$rows" 1 "%.1f" ms presses
        if [ "$rows" = 0 ] || [ "$rows" = 100000 ]; then
            row "bare Qt program: Return → new row painted, $(thousands "$rows")-row table" \
                "bare_latency_$rows" 1 "%.1f" ms presses
            ratio_row "lap, $(thousands "$rows") rows: this program ÷ the bare Qt program" \
                "latency_$rows" "bare_latency_$rows"
        fi
    done
    for rows in 100000 1000000; do
        row "open a $(thousands "$rows")-row document: Return in the file dialog → list painted" "open_$rows" 1 "%.0f" ms
        row "resident memory after that open" "open_rss_$rows" 0.0009765625 "%.0f" MiB
    done
    echo
    threads_idle=$(awk '$1 == "threads_idle" {$1 = ""; print substr($0, 2)}' "$results")
    threads_running=$(awk '$1 == "threads_running" {$1 = ""; print substr($0, 2)}' "$results")
    echo "Wake-ups per second by thread, first run: idle ${threads_idle:-—}; running ${threads_running:-—}."
    status_items=$(awk '$1 == "status_items" {n = $2} END {print n}' "$results")
    echo
    echo "A panel's watcher (\`bench/panel_watcher.py\`) is on the session bus throughout: the running"
    echo "figures are those of a run with its status item shown in the panel (status items registered"
    echo "by the end of the last running window: ${status_items:-—})."
    echo
    echo "How: times are on the probe's monotonic clock; \"painted\" is the first X Damage event on"
    echo "the window (\`bench/xprobe.cpp\`), counted from just before the process starts. CPU is"
    echo "the threads' scheduler time (\`/proc/PID/task/*/schedstat\`), wake-ups their voluntary"
    echo "and involuntary context switches, both over the same ${load_seconds} s as the repaints (Damage"
    echo "events less than 2 ms apart count as one). The time of day changes once a second; during a"
    echo "run the display changes once a second, and the comment field has the focus: its caret"
    echo "blinks twice a second for as long as the program lets it; the idle figures start 12 s"
    echo "after the window got the focus, the running ones 12 s after the press on \"Départ\" (a"
    echo "caret rests 10 s after a key or a change of focus). Return presses \"Départ\" and then"
    echo "\"Intermédiaire\"; each press is sent through XTest 150 ms after a repaint, and its latency"
    echo "runs to the next Damage event; the rows were put back from a recovery journal. An open runs"
    echo "from the Return that accepts the file dialog to the last Damage event followed by 400 ms"
    echo "without one, caret and time-of-day rectangles (under 2,500 px) left out."
    echo
    echo "In-process benchmarks (Google Benchmark, median of 5 repetitions; \`$(shown_path "$bench_dir")\`,"
    echo "$(revision_of "$bench_dir/bench_core")):"
    echo
    echo "| benchmark | median (real time) |"
    echo "| --- | --- |"
    found=0
    for suite in bench_core bench_documents; do
        [ -s "$work/$suite.json" ] || continue
        found=1
        python3 - "$work/$suite.json" "$suite" <<'EOF'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        unit = {"us": "µs"}.get(b["time_unit"], b["time_unit"])
        t = b["real_time"]
        print(f"| `{sys.argv[2]}` {b['run_name']} | {t:,.0f} {unit} |" if t >= 100 else
              f"| `{sys.argv[2]}` {b['run_name']} | {t:.3g} {unit} |")
EOF
    done
    [ $found = 1 ] || echo "| — | — |"
    echo
    echo "Where a lap's time goes, stage by stage (the key's way in, the handler, the paint, the flush"
    echo "to the X server), and the areas it repaints: \`xvfb-run -a build-bench/bench/lap_stages\`"
    echo "(\`--bare\` for the bare Qt program, \`--rows N\` for a longer list, \`--verbose\` for each"
    echo "lap's rectangles, \`--shm\` to draw through X shared memory, which the program does not:"
    echo "see the note in \`src/main.cpp\`)."
    echo
    echo "To measure again and put the figures here: \`bash bench/measure.sh --write-readme\`"
    echo "(about $(( (SECONDS - started + 30) / 60 )) minutes; \`--program PATH --label NAME\` measures another build of"
    echo "the program, an older commit's say, with its own benchmarks when its build has them)."
} > "$section"

cat "$section"

if [ $write_readme = 1 ]; then
    readme=$root/README.md
    # The press-accuracy subsection (bench/press_accuracy.sh) is kept, after the new figures.
    awk -v section="$section" '
        function flush() { if (kept != "") printf "\n%s", kept; kept = "" }
        /^## Performance[[:space:]]*$/ { while ((getline line < section) > 0) print line
                                         skipping = 1; done = 1; next }
        skipping && /^### How accurately each press is recorded/ { keeping = 1 }
        skipping && /^### / && !/^### How accurately each press is recorded/ { keeping = 0 }
        /^## / && skipping { flush(); print ""; skipping = 0 }
        skipping && keeping { kept = kept $0 "\n" }
        !skipping { print }
        END { if (skipping) flush()
              if (!done) { print ""; while ((getline line < section) > 0) print line } }
    ' "$readme" > "$work/README.md" && cat "$work/README.md" > "$readme" &&
        say "README.md: Performance section replaced"
fi
say "done in $((SECONDS - started)) s"
