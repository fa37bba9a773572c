#!/usr/bin/env bash
# Long run of the kill -9 save test (ctest runs 300 trials of each kind).
#   scripts/crash.sh TRIALS [SEED]
# Builds ploskvar_crash into build/ (or BUILD_DIR) and runs TRIALS kills
# during saves over a lone file and over a hard-linked one, in a folder
# under TMPDIR (default /tmp), printing the old/new/torn/left-behind counts;
# exits non-zero when a trial broke the rules.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: scripts/crash.sh TRIALS [SEED]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target ploskvar_crash
exec "$build/tests/ploskvar_crash" "$@"
