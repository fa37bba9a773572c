#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clang-tidy (Debian's clang-tidy-14) with the checks of .clang-tidy over
# every source of src/, in parallel, from the build's compile commands.
# Fails on any finding.
#   scripts/tidy.sh   BUILD_DIR chooses the folder (build-tidy/), JOBS the workers
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" tidy

build="${BUILD_DIR:-$root/build-tidy}"
# Configuring is enough: the sources include no generated file. The
# program's modules alone, so that no test tool is needed.
cmake -S "$root" -B "$build" -DPLOSKVAR_TESTS=OFF -DPLOSKVAR_BENCH=OFF >/dev/null
log="$build/clang-tidy.log"
status=0
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "${JOBS:-$(nproc)}" -quiet \
  "^$root/src/" >"$log" 2>&1 || status=$?
# Findings without colours, once each (a header's finding comes with every
# source that includes it).
findings="$(sed -E 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (warning|error): ' | sort -u || true)"
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  if [ -n "$findings" ]; then
    echo "$findings"
    echo "clang-tidy: $(wc -l <<<"$findings") findings (whole output in $log)"
  else
    sed -E 's/\x1b\[[0-9;]*m//g' "$log" | tail -n 40
    echo "clang-tidy failed (status $status; whole output in $log)"
  fi
  exit 1
fi
echo "clang-tidy: no findings"
