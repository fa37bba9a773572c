#!/usr/bin/env bash
# Builds the picture-loader fuzzer with clang (build-fuzz/) and runs it,
# then the OBJ and DXF reader fuzzers of the import for as long each.
#   scripts/fuzz.sh [SECONDS]   default 60; one worker per core
# New inputs go to build-fuzz/corpus (the committed seeds in fuzz/corpus stay
# as they are); a crashing input is copied to fuzz/regressions/, which the
# normal test suite replays, and the script fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
"$root/scripts/deps.sh" test

build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

workers="${FUZZ_WORKERS:-$(nproc)}"
corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
rm -f "$artifacts"/*

# Fork mode shares one corpus among the workers; it stops at the first crash.
status=0
"$build/picfile_fuzz" -fork="$workers" -max_total_time="$seconds" \
  -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$root/fuzz/picfile.dict" -artifact_prefix="$artifacts/" \
  "$corpus" "$root/fuzz/corpus" > "$build/last-run.log" 2>&1 || status=1
grep -E "^#|INFO: fuzzed|ERROR|SUMMARY|stat::|picture check" "$build/last-run.log" | tail -n 25 || true

found=0
for f in "$artifacts"/*; do
  [ -f "$f" ] || continue
  name="$(basename "$f")"
  cp "$f" "$root/fuzz/regressions/$name"
  echo "Finding: fuzz/regressions/$name"
  found=1
done
[ "$found" -eq 0 ] || status=1

# ---- The drawing readers of the import: OBJ and DXF, SECONDS each ----
# Seeds in fuzz/corpus-obj and fuzz/corpus-dxf; a finding is copied to
# fuzz/regressions-obj or fuzz/regressions-dxf, which the tests replay.
for reader in obj dxf; do
  rcorpus="$build/corpus-$reader"
  rartifacts="$build/artifacts-$reader"
  mkdir -p "$rcorpus" "$rartifacts"
  rm -f "$rartifacts"/*
  "$build/${reader}_fuzz" -fork="$workers" -max_total_time="$seconds" \
    -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$root/fuzz/$reader.dict" -artifact_prefix="$rartifacts/" \
    "$rcorpus" "$root/fuzz/corpus-$reader" > "$build/last-run-$reader.log" 2>&1 || status=1
  grep -E "INFO: fuzzed|ERROR|SUMMARY|drawing check" "$build/last-run-$reader.log" | tail -n 10 || true
  for f in "$rartifacts"/*; do
    [ -f "$f" ] || continue
    mkdir -p "$root/fuzz/regressions-$reader"
    cp "$f" "$root/fuzz/regressions-$reader/$(basename "$f")"
    echo "Finding: fuzz/regressions-$reader/$(basename "$f")"
    status=1
  done
done
# ---- end of the drawing readers ----
if [ "$status" -ne 0 ]; then
  echo "fuzz: FAILED (see $build/last-run.log)"
else
  echo "fuzz: no findings in ${seconds}s"
fi
exit "$status"
