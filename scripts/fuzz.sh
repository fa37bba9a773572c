#!/usr/bin/env bash
# Builds the picture-loader fuzzer with clang (build-fuzz/) and runs it.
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
if [ "$status" -ne 0 ]; then
  echo "fuzz: FAILED (see $build/last-run.log)"
else
  echo "fuzz: no findings in ${seconds}s"
fi
exit "$status"
