#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with ctest.
#   scripts/test.sh             the normal build (build/)
#   scripts/test.sh --sanitize  address, undefined and leak sanitizers (build-sanitize/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"

opts=()
build="$root/build"
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-sanitize"
  opts+=(-DPLOSKVAR_SANITIZE=ON -DPLOSKVAR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
BUILD_DIR="$build" "$root/scripts/build.sh" "${opts[@]}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
