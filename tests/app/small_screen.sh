#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window at twice the scale on a 1280 x 900 screen under openbox:
# every frame the window manager draws (title bar included) lies on the
# screen, for the main window and the help window.
#   tests/app/small_screen.sh PROGRAM
set -euo pipefail
program="$1"
# shellcheck source=tests/app/xsession.sh
. "$(dirname "$0")/xsession.sh"
need xdotool xprop xwininfo
begin_session
screen_size=1280x900 start_x_server
unset QT_QPA_PLATFORM
export QT_SCALE_FACTOR=2
private_home
start_openbox

start_window
sleep 1

# The frame of a client window: its place on the root window less the
# frame's extents, and its size with them.
frame_on_screen() {  # frame_on_screen WINDOW WHAT
  local x y w h l r t b
  read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
  read -r w h < <(xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  local fx=$((x - l)) fy=$((y - t)) fw=$((w + l + r)) fh=$((h + t + b))
  frame="frame ${fw}x${fh} at ($fx, $fy)"
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1280 ] && [ $((fy + fh)) -le 900 ]
}
# The window manager and the program settle the frame in a few steps; a
# slow machine is given five seconds for them.
on_screen() {  # on_screen WINDOW WHAT
  for _ in $(seq 50); do
    frame_on_screen "$1" "$2" && { echo "$2: $frame"; return 0; }
    sleep 0.1
  done
  echo "$2: the frame leaves the 1280x900 screen: $frame"
  exit 1
}
on_screen "$window" "main window"

xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key F1
help="$(find_window '^Ploskvar - Pomoc$')"
sleep 1
on_screen "$help" "help window"
