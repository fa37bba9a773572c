#!/usr/bin/env bash
# Builds the fuzzers with clang (build-fuzz/) and runs each for its share of
# the time:
#   scripts/fuzz.sh [SECONDS] [TARGET...]   default 60 s; all seven targets
#     picfile_fuzz  the loader (1/9 of the time)
#     render_fuzz   a loaded picture through drawing, rotation, removal,
#                   bitmap and print (3/9)
#     text_fuzz     typed numbers through the parser and its fields (1/9)
#     obj_fuzz      the OBJ reader of the import (1/9)
#     dxf_fuzz      the DXF reader of the import (1/9)
#     cli_fuzz      the command-line arguments through the parser (1/9)
#     settings_fuzz the settings file (1/9)
# One worker per core. New inputs go to build-fuzz/corpus-TARGET (the
# committed seeds stay as they are). A crash, a hang (-timeout) or a memory
# blow-up (-rss_limit_mb, -malloc_limit_mb) fails the run: the input is
# copied to the target's fuzz/regressions* folder, which the normal test
# suite replays, and the script fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(picfile_fuzz render_fuzz text_fuzz obj_fuzz dxf_fuzz cli_fuzz settings_fuzz)
"$root/scripts/deps.sh" test

build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"
workers="${FUZZ_WORKERS:-$(nproc)}"

share() {
  case "$1" in
    render_fuzz) echo 3 ;;
    *) echo 1 ;;
  esac
}
total_shares=0
for t in "${targets[@]}"; do total_shares=$((total_shares + $(share "$t"))); done

status=0
for target in "${targets[@]}"; do
  case "$target" in
    picfile_fuzz) seeds="$root/fuzz/corpus"; dict="$root/fuzz/picfile.dict"; found_dir="$root/fuzz/regressions"; max_len=16384 ;;
    render_fuzz) seeds="$root/fuzz/corpus"; dict="$root/fuzz/picfile.dict"; found_dir="$root/fuzz/regressions-render"; max_len=16384 ;;
    text_fuzz) seeds="$root/fuzz/corpus-text"; dict="$root/fuzz/text.dict"; found_dir="$root/fuzz/regressions-text"; max_len=256 ;;
    cli_fuzz) seeds="$root/fuzz/corpus-cli"; dict="$root/fuzz/cli.dict"; found_dir="$root/fuzz/regressions-cli"; max_len=4096 ;;
    settings_fuzz) seeds="$root/fuzz/corpus-settings"; dict="$root/fuzz/settings.dict"; found_dir="$root/fuzz/regressions-settings"; max_len=4096 ;;
    obj_fuzz|dxf_fuzz)
      kind="${target%_fuzz}"
      seeds="$root/fuzz/corpus-$kind"; dict="$root/fuzz/$kind.dict"; found_dir="$root/fuzz/regressions-$kind"; max_len=16384 ;;
    *) echo "unknown target $target" >&2; exit 2 ;;
  esac
  time_for=$((seconds * $(share "$target") / total_shares))
  [ "$time_for" -ge 1 ] || time_for=1
  corpus="$build/corpus-${target%_fuzz}"
  artifacts="$build/artifacts-${target%_fuzz}"
  log="$build/last-run-${target%_fuzz}.log"
  mkdir -p "$corpus" "$artifacts" "$found_dir"
  rm -f "$artifacts"/*
  echo "== $target: $time_for s, $workers workers"
  # Fork mode shares one corpus among the workers; the ignore flags set to 0
  # make a hang or an out-of-memory stop the run like a crash.
  target_status=0
  "$build/$target" -fork="$workers" -max_total_time="$time_for" \
    -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -print_final_stats=1 \
    -dict="$dict" -artifact_prefix="$artifacts/" \
    "$corpus" "$seeds" > "$log" 2>&1 || target_status=1
  grep -E "^#[0-9]+" "$log" | tail -n 1 || true
  grep -E "ERROR|SUMMARY|check failed|INFO: exiting" "$log" | tail -n 8 || true
  for f in "$artifacts"/*; do
    [ -f "$f" ] || continue
    name="$(basename "$f")"
    cp "$f" "$found_dir/$name"
    echo "Finding: ${found_dir#"$root/"}/$name"
    target_status=1
  done
  if [ "$target_status" -ne 0 ]; then
    echo "$target: FAILED (see $log)"
    status=1
  else
    echo "$target: no findings in ${time_for}s"
  fi
done
exit "$status"
