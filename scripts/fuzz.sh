#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzzers with clang (build-fuzz/) and runs each for its share of
# the time:
#   scripts/fuzz.sh [SECONDS] [TARGET...]   default 60 s; all targets
# The targets are listed in the table below, one line each: name, shares of
# the time, seed folder, dictionary, findings folder and longest input. A new
# target is one more line here and one in fuzz/CMakeLists.txt.
# One worker per core. New inputs go to build-fuzz/corpus-TARGET (the
# committed seeds stay as they are). A crash, a hang (-timeout) or a memory
# blow-up (-rss_limit_mb, -malloc_limit_mb) fails the run: the input is
# copied to the target's fuzz/regressions* folder, which the normal test
# suite replays, and the script fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true

#        target        shares  seeds           dictionary    findings            max_len
table="
picfile_fuzz  1  corpus         picfile.dict  regressions         16384
render_fuzz   3  corpus         picfile.dict  regressions-render  16384
text_fuzz     1  corpus-text    text.dict     regressions-text    256
obj_fuzz      1  corpus-obj     obj.dict      regressions-obj     16384
dxf_fuzz      1  corpus-dxf     dxf.dict      regressions-dxf     16384
edit_fuzz     2  corpus-edit    edit.dict     regressions-edit    1024
export_fuzz   1  corpus-export  export.dict   regressions-export  16384
cli_fuzz      1  corpus-cli     cli.dict      regressions-cli     4096
settings_fuzz 1  corpus-settings settings.dict regressions-settings 4096
recovery_fuzz 1  corpus-recovery journal.dict regressions-recovery 65536
save_journal_fuzz 1 corpus-save-journal journal.dict regressions-save-journal 65536
"
row() { awk -v t="$1" '$1 == t' <<<"$table"; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  while read -r name _; do [ -n "$name" ] && targets+=("$name"); done <<<"$table"
fi
for t in "${targets[@]}"; do
  [ -n "$(row "$t")" ] || { echo "unknown target $t" >&2; exit 2; }
done
"$root/scripts/deps.sh" test

build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
# The targets save through the program's own paths (the settings file, the
# save's key): their state stays out of the user's folders.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" \
  XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
workers="${FUZZ_WORKERS:-$(nproc)}"

total_shares=0
for t in "${targets[@]}"; do total_shares=$((total_shares + $(row "$t" | awk '{ print $2 }'))); done

status=0
for target in "${targets[@]}"; do
  read -r _ shares seeds dict found max_len <<<"$(row "$target")"
  seeds="$root/fuzz/$seeds"; dict="$root/fuzz/$dict"; found_dir="$root/fuzz/$found"
  time_for=$((seconds * shares / total_shares))
  [ "$time_for" -ge 1 ] || time_for=1
  corpus="$build/corpus-${target%_fuzz}"
  artifacts="$build/artifacts-${target%_fuzz}"
  log="$build/last-run-${target%_fuzz}.log"
  mkdir -p "$corpus" "$artifacts"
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
    mkdir -p "$found_dir"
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
