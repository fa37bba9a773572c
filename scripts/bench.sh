#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/ (or $BENCH_DIR), runs them
# and prints each figure beside its reference with the ratio.
#   scripts/bench.sh           the whole set, a few minutes
#   BENCH_MIN_TIME=0.05 ...    shorter runs, rougher figures
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_DIR:-$root/build-bench}"
min_time="${BENCH_MIN_TIME:-0.3}"
"$root/scripts/deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPLOSKVAR_BENCH=ON >/dev/null
# Only what is timed: the tests are built and run by scripts/test.sh.
cmake --build "$build" -j "$(nproc)" --target rotation_bench drag_bench file_bench startup_probe >/dev/null
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

rows="$(mktemp)"
trap 'rm -f "$rows"' EXIT
for b in rotation_bench drag_bench file_bench; do
  echo "running $b" >&2
  "$build/bench/$b" --benchmark_min_time="$min_time" --benchmark_color=false 2>/dev/null | grep '^RATIO' >>"$rows" || true
done

# Whole-process start-up: median wall time of repeated runs, in microseconds.
startup() {
  local times=() t0 t1
  for _ in $(seq 15); do
    t0=$(date +%s%N)
    "$build/bench/startup_probe" "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 8p
}
echo "running startup_probe" >&2
ours=$(startup)
bare=$(startup --bare)
awk -v o="$ours" -v b="$bare" 'BEGIN { printf "RATIO %-26s %-22s %-34s %10.1f %10.1f %8.3f\n", "Startup_FirstFrame", "Startup_BareQMainWindow", "median-of-15-runs", o, b, o / b }' >>"$rows"

printf '\n%-20s %-24s %-34s %11s %11s %7s\n' figure reference configuration "us" "ref us" ratio
awk '$1 == "RATIO" {
       sub(/^BM_/, "", $2); sub(/^BM_/, "", $3)
       printf "%-20s %-24s %-34s %11.1f %11.1f %7.3f\n", $2, $3, $4, $5, $6, $7 }' "$rows"
