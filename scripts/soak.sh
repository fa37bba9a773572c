#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
# Memory is held in check. Under the sanitizers no single allocation may
# exceed SOAK_MAX_ALLOCATION_MB (default 1024): one that does stops the soak
# with a report; the resident size may not pass SOAK_RSS_LIMIT_MB (default
# 2048). The plain build runs under an address-space limit of
# SOAK_ADDRESS_SPACE_MB (default 2048). The peak memory is printed, and
# SOAK_PEAK_LIMIT_MB makes a higher peak fail the run.
# While the bitmap export does not refuse oversized bitmaps (probed with
# ploskvar_soak --bitmap-limit), an allocation above the ceiling returns
# null instead (the export then reports that it cannot create the file)
# and the peak is not checked; once the limit is there, both are strict.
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
soak="$build/tests/ploskvar_soak"
max_alloc="${SOAK_MAX_ALLOCATION_MB:-1024}"
limited=1
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$soak" --bitmap-limit 2>/dev/null || limited=0
if [ "$limited" = 0 ]; then
  echo "soak: the bitmap export has no size limit yet: allocations above the ceiling return null, no peak check"
  unset SOAK_PEAK_LIMIT_MB
fi
if [ "${SOAK_SANITIZE:-1}" = "0" ]; then
  ulimit -v $(( ${SOAK_ADDRESS_SPACE_MB:-2048} * 1024 ))
else
  export ASAN_OPTIONS="$ASAN_OPTIONS:max_allocation_size_mb=$max_alloc:allocator_may_return_null=$((1 - limited)):hard_rss_limit_mb=${SOAK_RSS_LIMIT_MB:-2048}"
fi
exec "$soak" "$1" "$2"
