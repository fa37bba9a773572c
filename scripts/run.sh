#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the program needs, builds only the program and starts it.
# The build is optimised (Release, as the benchmarks measure) unless
# CMAKE_BUILD_TYPE says otherwise, in build-run/ (or $BUILD_DIR); the tests
# and benchmarks are left out (scripts/test.sh builds them).
#   scripts/run.sh [FILE.3dg]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-run}"
"$root/scripts/deps.sh" run
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}" \
  -DPLOSKVAR_TESTS=OFF -DPLOSKVAR_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target ploskvar
exec "$build/ploskvar" "$@"
