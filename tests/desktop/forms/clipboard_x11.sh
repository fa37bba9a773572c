#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The clipboard tests on an X server of their own: windows of two processes
# and xclip share its clipboard, which the offscreen platform cannot show.
#   tests/desktop/forms/clipboard_x11.sh TEST_PROGRAM
set -euo pipefail
program="$1"
# shellcheck source=tests/app/xsession.sh
. "$(dirname "$0")/../../app/xsession.sh"
need xclip
begin_session
start_x_server
private_home
export QT_QPA_PLATFORM=xcb
"$program"
