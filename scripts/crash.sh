#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Long run of the kill -9 save test (ctest runs 300 trials of each kind).
#   scripts/crash.sh TRIALS [SEED]
# Builds ploskvar_crash into build/ (or BUILD_DIR) and runs TRIALS kills
# during saves for every way of saving (rename, in place over a hard link,
# over a file whose owner a new file cannot get, in a read-only folder, and
# an export over a hard link and in a read-only folder), in a folder under
# TMPDIR (default /tmp), each followed by the open that rolls back; prints
# the old/new/torn/rolled-back/left-behind counts and exits non-zero when a
# trial broke the rules. As root the saving side runs as nobody.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: scripts/crash.sh TRIALS [SEED]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target ploskvar_crash
exec "$build/tests/ploskvar_crash" "$@"
