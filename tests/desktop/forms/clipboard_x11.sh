#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The clipboard tests on an X server of their own: windows of two processes
# and xclip share its clipboard, which the offscreen platform cannot show.
#   tests/desktop/forms/clipboard_x11.sh TEST_PROGRAM
set -euo pipefail
program="$1"
for tool in Xvfb xauth mcookie xdpyinfo xclip; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done

work="$(mktemp -d)"
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/app/xsession.sh
. "$(dirname "$0")/../../app/xsession.sh"
start_x_server
export QT_QPA_PLATFORM=xcb
"$program"
