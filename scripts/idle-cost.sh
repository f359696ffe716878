#!/usr/bin/env bash
# What the timer costs beside a bare Qt window that only ticks a label every 500 ms: the time
# from the start to the first drawing of the window, the peak resident memory, and the CPU over
# 15 s of rest with the default settings, on the sample data under Xvfb.
#
# A third column runs the same bare window with a Hangul caption in the timer's font
# (`bench_barewindow --korean`): how much of the difference is drawing Korean text at all. The
# ratios and goals stay against the plain bare window.
#
# The programs run in turn, each round starting with another of them, so that a machine that
# grows busier or quieter weighs on all alike; each figure is a median with its spread, and each
# ratio is the median of the per-round ratios.
#
#   bash scripts/idle-cost.sh
#
# Environment: START_RUNS (rounds for the start, default 12), IDLE_RUNS (rounds for memory and
# CPU, default 5), IDLE_SECONDS (default 15), SETTLE_SECONDS (rest before the CPU is counted,
# default 3), IDLE_COST_DISPLAY (X display to use, default :97; an Xvfb is started there unless
# one already answers), BUILD_DIR (default build-idle, a Release build), INSTRUCTIONS (1 adds
# a count of instructions under callgrind, which does not depend on the machine's load: up to
# the first drawing and over IDLE_SECONDS at rest, one run of each program; about a minute more).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

START_RUNS=${START_RUNS:-12}
IDLE_RUNS=${IDLE_RUNS:-5}
IDLE_SECONDS=${IDLE_SECONDS:-15}
SETTLE_SECONDS=${SETTLE_SECONDS:-3}
DISPLAY_NAME=${IDLE_COST_DISPLAY:-:97}
BUILD_DIR=${BUILD_DIR:-build-idle}

# --- what the comparison needs beyond the build -------------------------------------------
bash scripts/deps.sh xvfb x11-utils libx11-dev libxdamage-dev linux-perf

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$BUILD_DIR" --target OrvaneTimer bench_barewindow -j"$(nproc)" >/dev/null
cc -O2 -o "$BUILD_DIR/firstpaint" bench/firstpaint.c -lXdamage -lX11

timer="$root/$BUILD_DIR/OrvaneTimer"
bare="$root/$BUILD_DIR/bench_barewindow"
firstpaint="$root/$BUILD_DIR/firstpaint"

# --- the display ----------------------------------------------------------------------------
export DISPLAY=$DISPLAY_NAME
xvfb_pid=""
running_pid=""
cleanup() {
    [ -n "$running_pid" ] && kill "$running_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

perf_works=0
perf stat -e task-clock -x, -- true >/dev/null 2>&1 && perf_works=1

results=$(mktemp)

# CPU seconds of all threads of a process so far, from /proc (10 ms steps).
proc_cpu() {
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"
}

peak_kib() {
    awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"
}

# Starts one of the three programs (timer, bare, korean), with the default settings, through
# firstpaint, optionally under a wrapper command, and waits for its first drawing. Sets
# started_pid and started_seconds.
start_program() { # kind timeout [wrapper...]
    local kind=$1 timeout=$2 title program out
    shift 2
    local args=()
    if [ "$kind" = timer ]; then
        title="Orvane 타이머"
        program=$timer
        rm -f "$root/$BUILD_DIR/OrvaneTimer.ini"
    else
        title="bare window"
        program=$bare
        [ "$kind" = korean ] && args=(--korean)
    fi
    if ! out=$(cd "$root/sample" && "$firstpaint" "$title" "$timeout" "$@" "$program" "${args[@]}" 2>/dev/null); then
        echo "idle-cost: $kind did not show its window within $timeout s" >&2
        exit 1
    fi
    started_pid=${out%% *}
    started_seconds=${out##* }
    running_pid=$started_pid
}

# Ends a started program and waits until it has left (it is not our child), so runs never
# overlap.
stop_program() { # pid
    kill "$1"
    while [ -e "/proc/$1" ]; do sleep 0.05; done
    running_pid=""
}

# One run: start, wait for the first drawing, then for an idle run rest, count the CPU and read
# the peak memory. Adds "kind mode start_s peak_kib cpu_percent" to the results ("-" for what a
# start round does not measure).
run_once() {
    local kind=$1 mode=$2 pid start cpu=- peak=-
    start_program "$kind" 30
    pid=$started_pid
    start=$started_seconds
    if [ "$mode" = idle ]; then
        sleep "$SETTLE_SECONDS"
        if [ "$perf_works" = 1 ]; then
            cpu=$(perf stat -e task-clock -x, -p "$pid" -- sleep "$IDLE_SECONDS" 2>&1 >/dev/null |
                awk -F, -v s="$IDLE_SECONDS" '/task-clock/ { printf "%.4f", $1 / 10 / s }')
        else
            local before after
            before=$(proc_cpu "$pid")
            sleep "$IDLE_SECONDS"
            after=$(proc_cpu "$pid")
            cpu=$(awk -v a="$before" -v b="$after" -v s="$IDLE_SECONDS" \
                'BEGIN { printf "%.4f", (b - a) * 100 / s }')
        fi
        peak=$(peak_kib "$pid")
    fi
    stop_program "$pid"
    echo "$kind $mode $start $peak $cpu" >>"$results"
}

round() {
    local mode=$1 n=$2
    case $((n % 3)) in
    1) run_once timer "$mode"; run_once bare "$mode"; run_once korean "$mode" ;;
    2) run_once bare "$mode"; run_once korean "$mode"; run_once timer "$mode" ;;
    0) run_once korean "$mode"; run_once timer "$mode"; run_once bare "$mode" ;;
    esac
}

echo "idle cost: timer against a bare Qt window (and the same with Korean text), $START_RUNS start rounds," \
    "$IDLE_RUNS idle rounds of ${IDLE_SECONDS} s, display $DISPLAY, load $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $(seq "$START_RUNS"); do round start "$n"; done
for n in $(seq "$IDLE_RUNS"); do round idle "$n"; done

cpu_source="perf task-clock"
[ "$perf_works" = 1 ] || cpu_source="/proc utime+stime"

# Medians, spreads and per-round ratios. Rounds pair the n-th timer run with the n-th bare run
# of the same mode; the Korean bare window is shown beside them with its own ratio to the bare.
awk -v goal_start=1.3 -v goal_mem=1.25 -v goal_cpu=0.3 -v cpu_source="$cpu_source" \
    -v idle_s="$IDLE_SECONDS" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
function sort(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
}
function quantile(a, n, q,   c, pos, lo) {
    for (i = 1; i <= n; i++) c[i] = a[i]
    sort(c, n)
    pos = 1 + (n - 1) * q; lo = int(pos)
    return lo >= n ? c[n] : c[lo] + (c[lo + 1] - c[lo]) * (pos - lo)
}
function show(label, unit, fmt, t, nt, b, nb, k, nk,   r, nr, rk, nrk, i) {
    nr = nt < nb ? nt : nb
    for (i = 1; i <= nr; i++) r[i] = b[i] > 0 ? t[i] / b[i] : 0
    nrk = nk < nb ? nk : nb
    for (i = 1; i <= nrk; i++) rk[i] = b[i] > 0 ? k[i] / b[i] : 0
    printf "%-21s " fmt " %-3s [" fmt "-" fmt "]  " fmt " [" fmt "-" fmt "]  %5.2f [%4.2f-%4.2f, all %4.2f-%4.2f]  " fmt " [" fmt "-" fmt "] %5.2f\n", \
        label, quantile(t, nt, 0.5), unit, quantile(t, nt, 0.25), quantile(t, nt, 0.75), \
        quantile(b, nb, 0.5), quantile(b, nb, 0.25), quantile(b, nb, 0.75), \
        quantile(r, nr, 0.5), quantile(r, nr, 0.25), quantile(r, nr, 0.75), \
        quantile(r, nr, 0), quantile(r, nr, 1), \
        quantile(k, nk, 0.5), quantile(k, nk, 0.25), quantile(k, nk, 0.75), quantile(rk, nrk, 0.5)
    ratio = quantile(r, nr, 0.5)
}
$2 == "start" && $1 == "timer" { ts[++nts] = $3 }
$2 == "start" && $1 == "bare"  { bs[++nbs] = $3 }
$2 == "idle"  && $1 == "timer" { tm[++ntm] = $4 / 1024; tc[ntm] = $5 }
$2 == "idle"  && $1 == "bare"  { bm[++nbm] = $4 / 1024; bc[nbm] = $5 }
$2 == "start" && $1 == "korean" { ks[++nks] = $3 }
$2 == "idle"  && $1 == "korean" { km[++nkm] = $4 / 1024; kc[nkm] = $5 }
END {
    printf "%-21s %-27s  %-23s  %-33s  %s\n", "", "timer: median [quartiles]", "bare window", \
        "ratio: median [quartiles, all]", "bare, Korean text  ratio"
    show("start to first paint", "s", "%6.3f", ts, nts, bs, nbs, ks, nks); rs = ratio
    show("peak resident memory", "MiB", "%6.1f", tm, ntm, bm, nbm, km, nkm); rm = ratio
    show("CPU at rest", "%", "%6.3f", tc, ntm, bc, nbm, kc, nkm); rc = ratio
    printf "\nCPU: %s over %d s, in %% of one core; load at the end %s\n", cpu_source, idle_s, load
    printf "goals: start <= %.2fx: %s; memory <= %.2fx: %s; CPU at rest <= %.1f %% of a core: %s\n", \
        goal_start, rs <= goal_start ? "met" : "NOT met", goal_mem, rm <= goal_mem ? "met" : "NOT met", \
        goal_cpu, quantile(tc, ntm, 0.5) <= goal_cpu ? "met" : "NOT met"
}' "$results"
rm -f "$results"

# --- instructions, whatever else the machine does ------------------------------------------
[ "${INSTRUCTIONS:-0}" = 1 ] || exit 0
bash scripts/deps.sh --only valgrind

# One run under callgrind: a dump when the window is first seen drawn (with what ran in the
# moment before the dump was taken), the counters zeroed after SETTLE_SECONDS, a dump after
# IDLE_SECONDS more. Prints "kind first rest" in millions of instructions.
count_instructions() {
    local kind=$1 pid dir first rest
    dir=$(mktemp -d)
    start_program "$kind" 120 valgrind --tool=callgrind --callgrind-out-file="$dir/cg.%p"
    pid=$started_pid
    callgrind_control -d "$pid" >/dev/null 2>&1
    sleep "$SETTLE_SECONDS"
    callgrind_control -z "$pid" >/dev/null 2>&1
    sleep "$IDLE_SECONDS"
    callgrind_control -d "$pid" >/dev/null 2>&1
    stop_program "$pid"
    first=$(awk '/^summary:/ { print $2 }' "$dir/cg.$pid.1")
    rest=$(awk '/^summary:/ { print $2 }' "$dir/cg.$pid.2")
    rm -rf "$dir"
    awk -v k="$kind" -v f="$first" -v r="$rest" 'BEGIN { printf "%s %.1f %.1f\n", k, f / 1e6, r / 1e6 }'
}

echo
echo "instructions (callgrind, one run each), millions: to the first drawing seen / over ${IDLE_SECONDS} s at rest"
instructions=$(mktemp)
for kind in timer bare korean; do
    count_instructions "$kind" >>"$instructions"
done
awk '{ name = $1 == "timer" ? "timer" : $1 == "bare" ? "bare window" : "bare, Korean text"
       printf "  %-18s %7.1f M  %7.1f M\n", name, $2, $3 }' "$instructions"
rm -f "$instructions"
