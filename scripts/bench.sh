#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release) in build-bench/ (or $BENCH_DIR), runs them
# pinned to two cores, and prints each figure beside its reference: both
# timed in turn in one benchmark, medians over the repetitions and the
# lowest and highest ratio of a repetition. The window benchmarks run in a
# real window on an Xvfb server started here. The repetitions of all
# benchmarks of a program are shuffled over its whole run, so the spread
# shows the load changing over minutes, not only within one benchmark.
#   scripts/bench.sh                 the whole set, about ten minutes
#   BENCH_MIN_TIME=0.02 BENCH_REPS=3 shorter runs, rougher figures
#   BENCH_FILTER=Window              only benchmarks whose name matches
#   BENCH_CPUS=4,5 BENCH_XCPU=6      cores for the benchmarks and the server
#   BENCH_BATCH_CPUS=0-7             cores for the batch conversion (--jobs)
#   BENCH_BASELINE=/path/ploskvar    an earlier build of the program: its
#                                    --export-dir of 1 000 files is timed in
#                                    turn with ours, on the disk
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_DIR:-$root/build-bench}"
min_time="${BENCH_MIN_TIME:-0.1}"
reps="${BENCH_REPS:-7}"
filter="${BENCH_FILTER:-.}"
last=$(( $(nproc) - 1 ))
cpus="${BENCH_CPUS:-$(( last > 1 ? last - 1 : 0 )),$last}"
xcpu="${BENCH_XCPU:-$(( last > 2 ? last - 2 : 0 ))}"
"$root/scripts/deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPLOSKVAR_BENCH=ON >/dev/null
# Only what is timed: the tests are built and run by scripts/test.sh.
cmake --build "$build" -j "$(nproc)" --target rotation_bench device_pixels_bench drag_bench file_bench window_bench startup_probe \
  history_bench export_bench import_bench batch_bench ploskvar >/dev/null
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# The windows' settings and journals stay out of the user's folders.
bench_state="$(mktemp -d)"
export XDG_CONFIG_HOME="$bench_state/config" XDG_STATE_HOME="$bench_state/state" \
  XDG_DATA_HOME="$bench_state/data" XDG_CACHE_HOME="$bench_state/cache"

rows="$(mktemp)"
xvfb_pid=""
cleanup() {
  rm -f "$rows"
  rm -rf "$bench_state"
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

{
  echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
  echo "pinned to cores $cpus (X server on $xcpu); load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
} >&2

run() {
  local b="$1"
  shift
  echo "running $b" >&2
  taskset -c "$cpus" "$build/bench/$b" --benchmark_min_time="$min_time" --benchmark_repetitions="$reps" \
    --benchmark_filter="$filter" --benchmark_enable_random_interleaving=true --benchmark_color=false "$@" \
    2>/dev/null | grep '^RATIO' >>"$rows" || true
}

QT_QPA_PLATFORM=offscreen run rotation_bench
QT_QPA_PLATFORM=offscreen run device_pixels_bench
QT_QPA_PLATFORM=offscreen run drag_bench
QT_QPA_PLATFORM=offscreen run file_bench

# The window benchmarks: a server of its own, big enough for a 3840 x 2160
# drawing area with the window's menu and frame.
if command -v Xvfb >/dev/null; then
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  # -noreset: as on a desktop, the server does not start over when its last
  # client leaves; otherwise every start-up below would wait for that too.
  taskset -c "$xcpu" Xvfb -displayfd 3 -screen 0 4096x2400x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r display <"$fifo"
  rm -f "$fifo"
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb run window_bench
else
  echo "no Xvfb: the window benchmarks are left out" >&2
fi

# Whole-process start-up to the first frame, ours and two references in
# turn (an empty QMainWindow; one with a menu bar, a status text and a
# label), offscreen and on the X server: the median wall time of each, and
# for each reference the median, lowest and highest ratio of a round. The
# order within a round turns each round, so no side always runs first.
# The probe prints the clock at its first frame: launch to first frame, the
# exit left out.
startup_once() {
  local t0 t1
  t0=$(date +%s%N)
  t1=$(taskset -c "$cpus" "$build/bench/startup_probe" "$@" 2>/dev/null | tail -n 1)
  if [ -z "$t1" ]; then echo "startup_probe $* showed no first frame" >&2; exit 1; fi
  echo $(( (t1 - t0) / 1000 ))
}
startup_rows() {
  local where="$1" rounds="${BENCH_STARTUP_ROUNDS:-21}" times i k
  times="$(mktemp)"
  for i in $(seq "$rounds"); do
    local t=() order=("" --bare --text)
    for k in 0 1 2; do
      local arg="${order[$(( (i + k) % 3 ))]}"
      t[$(( (i + k) % 3 ))]="$(startup_once $arg)"
    done
    echo "${t[0]} ${t[1]} ${t[2]}" >>"$times"
  done
  median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  local ours bare text
  ours="$(awk '{ print $1 }' "$times" | median)"
  bare="$(awk '{ print $2 }' "$times" | median)"
  text="$(awk '{ print $3 }' "$times" | median)"
  for ref in 2 3; do
    local name refus
    if [ "$ref" = 2 ]; then name=Startup_BareQMainWindow refus="$bare"; else name=Startup_TextQMainWindow refus="$text"; fi
    awk -v c="$ref" '{ print $1 / $c }' "$times" | sort -g | awk -v o="$ours" -v b="$refus" -v n="$name" -v w="$where" \
      '{ r[NR] = $1 } END { printf "RATIO %-22s %-22s %-40s %10.2f %10.2f %8.3f %8.3f %8.3f %3d\n",
         "Startup_FirstFrame", n, "processes-in-turn," w, o, b, r[int((NR + 1) / 2)], r[1], r[NR], NR }' >>"$rows"
  done
  rm -f "$times"
}
if [[ "Startup" =~ $filter ]] || [ "$filter" = "." ]; then
  echo "running startup_probe" >&2
  # Every run starts as designed, never from the user's settings.
  xdg="$(mktemp -d)"
  export XDG_CONFIG_HOME="$xdg/config" XDG_STATE_HOME="$xdg/state" XDG_DATA_HOME="$xdg/data" XDG_CACHE_HOME="$xdg/cache"
  QT_QPA_PLATFORM=offscreen startup_rows offscreen
  if [ -n "$xvfb_pid" ]; then DISPLAY=":$display" QT_QPA_PLATFORM=xcb startup_rows xcb; fi
  rm -rf "$xdg"
fi

# The batch conversion: grouped saves against the one-by-one loop on the
# disk, and --jobs N against one job on a RAM disk, on cores of its own;
# beside them what the machine allows for the same work (the tightest loop
# of N threads, the conversions alone and the files alone) and the batch
# against that loop.
batch_cpus="${BENCH_BATCH_CPUS:-0-$(( last < 7 ? last : 7 ))}"
if [[ "Batch" =~ $filter ]] || [ "$filter" = "." ]; then
  echo "running batch_bench on cores $batch_cpus" >&2
  disk="$build/batch-disk"
  mkdir -p "$disk"
  ( cd "$disk" && BATCH_BENCH_DISK="$disk" taskset -c "$batch_cpus" "$build/bench/batch_bench" \
      --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true --benchmark_color=false \
      2>/dev/null | grep '^RATIO' >>"$rows" ) || true
  # Whole processes, ours and the earlier build in turn, 1 000 full pictures.
  if [ -n "${BENCH_BASELINE:-}" ]; then
    echo "running --export-dir against $BENCH_BASELINE" >&2
    work="$disk/process"
    rm -rf "$work"
    mkdir -p "$work/in"
    awk 'BEGIN { srand(1); for (i = 0; i < 800; i++) printf "v %d %d %d\n", int(rand() * 600) - 300,
         int(rand() * 400) - 200, int(rand() * 400) - 200;
         for (i = 0; i < 1600; i++) printf "l %d %d\n", 1 + int(rand() * 800), 1 + int(rand() * 800) }' >"$work/fig.obj"
    "$build/ploskvar" --export "$work/fig.3dg" "$work/fig.obj"
    for i in $(seq 1000); do cp "$work/fig.3dg" "$work/in/p$i.3dg"; done
    once() {
      local t0 t1
      t0=$(date +%s%N)
      ( cd "$work" && taskset -c "$batch_cpus" "$1" --export-dir "$2" --format svg in/*.3dg >/dev/null 2>&1 )
      t1=$(date +%s%N)
      echo $(( (t1 - t0) / 1000 ))
    }
    pairs="$(mktemp)"
    for k in $(seq "$reps"); do
      if [ $((k % 2)) -eq 0 ]; then
        a=$(once "$build/ploskvar" ours); b=$(once "$BENCH_BASELINE" base)
      else
        b=$(once "$BENCH_BASELINE" base); a=$(once "$build/ploskvar" ours)
      fi
      echo "$a $b" >>"$pairs"
    done
    o=$(sort -n -k1 "$pairs" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    b=$(sort -n -k2 "$pairs" | awk '{ b[NR] = $2 } END { print b[int((NR + 1) / 2)] }')
    awk '{ print $1 / $2 }' "$pairs" | sort -g | awk -v o="$o" -v b="$b" \
      '{ r[NR] = $1 } END { printf "RATIO %-22s %-22s %-40s %10.2f %10.2f %8.3f %8.3f %8.3f %3d\n",
         "BatchProcess", "BatchBaselineProcess", "1000-svg-on-disk", o, b, r[int((NR + 1) / 2)], r[1], r[NR], NR }' >>"$rows"
    rm -f "$pairs"
    rm -rf "$work"
  fi
fi

echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
printf '\n%-20s %-24s %-46s %11s %11s %7s %15s %4s\n' figure reference configuration "us" "ref us" ratio "ratio lo-hi" reps
awk '$1 == "RATIO" {
       sub(/\/real_time$/, "", $4)
       printf "%-20s %-24s %-46s %11.1f %11.1f %7.3f %7.3f-%-7.3f %4d\n", $2, $3, $4, $5, $6, $7, $8, $9, $10 }' "$rows"

# The benchmarks with goals of their own (undo and redo, export, import):
# their medians over the repetitions, as Google Benchmark prints them.
for b in history_bench export_bench import_bench; do
  echo
  echo "== $b"
  QT_QPA_PLATFORM=offscreen taskset -c "$cpus" "$build/bench/$b" --benchmark_min_time="$min_time" \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_filter="$filter" \
    --benchmark_color=false 2>/dev/null | grep -E '^Benchmark|_median' || true
done
