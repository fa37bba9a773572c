#!/usr/bin/env bash
# Long random soak of the real main window, offscreen.
#   scripts/soak.sh EVENTS SEED
# Runs EVENTS random events from SEED (in rounds of 2000 on a fresh window),
# prints each round, the events per second and the result, and exits
# non-zero on a failure; a failure prints the round seed and its events.
# Builds what it needs first: by default with the address, undefined and
# leak sanitizers into build-soak-asan/; SOAK_SANITIZE=0 uses a plain
# optimised build in build-soak/ instead; BUILD_DIR chooses another folder
# (CI reuses the sanitizer build of scripts/test.sh --sanitize, which has
# the same options). Replay one round of a report:
#   build-soak-asan/tests/ploskvar_soak --round ROUND_SEED EVENTS
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: scripts/soak.sh EVENTS SEED" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test

if [ "${SOAK_SANITIZE:-1}" = "0" ]; then
  build="${BUILD_DIR:-$root/build-soak}"
  opts=(-DPLOSKVAR_BENCH=OFF)
else
  build="${BUILD_DIR:-$root/build-soak-asan}"
  opts=(-DPLOSKVAR_SANITIZE=ON -DPLOSKVAR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  source "$root/scripts/sanitizer-env.sh"
fi
cmake -S "$root" -B "$build" "${opts[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target ploskvar_soak_run
export QT_QPA_PLATFORM=offscreen
exec "$build/tests/ploskvar_soak" "$1" "$2"
