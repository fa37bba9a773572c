#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The views on an X server of their own (Xvfb) at the device pixel ratios
# 2, 1.5 and 1: tests/desktop/forms/screen_pixels.cpp at each QT_SCALE_FACTOR.
set -euo pipefail
program="$1"
for tool in Xvfb xauth mcookie xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done
work="$(mktemp -d)"
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/app/xsession.sh
. "$(dirname "$0")/xsession.sh"
start_x_server
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
status=0
for factor in 2 1.5 1; do
  echo "QT_SCALE_FACTOR=$factor"
  QT_SCALE_FACTOR="$factor" "$program" || status=1
done
exit "$status"
