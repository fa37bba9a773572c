#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test with ctest.
#   scripts/test.sh             the normal build (build/)
#   scripts/test.sh --sanitize  address, undefined and leak sanitizers (build-sanitize/)
# BUILD_DIR chooses another build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test

opts=()
build="${BUILD_DIR:-$root/build}"
if [ "${1:-}" = "--sanitize" ]; then
  build="${BUILD_DIR:-$root/build-sanitize}"
  opts+=(-DPLOSKVAR_SANITIZE=ON -DPLOSKVAR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  source "$root/scripts/sanitizer-env.sh"
fi
BUILD_DIR="$build" "$root/scripts/build.sh" "${opts[@]}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
