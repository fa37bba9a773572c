#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The views on an X server of their own (Xvfb) at the device pixel ratios
# 2, 1.5 and 1: tests/desktop/forms/screen_pixels.cpp at each QT_SCALE_FACTOR.
set -euo pipefail
program="$1"
# shellcheck source=tests/app/xsession.sh
. "$(dirname "$0")/xsession.sh"
begin_session
start_x_server
export QT_QPA_PLATFORM=xcb
private_home
status=0
for factor in 2 1.5 1; do
  echo "QT_SCALE_FACTOR=$factor"
  QT_SCALE_FACTOR="$factor" "$program" || status=1
done
exit "$status"
