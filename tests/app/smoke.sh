#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under an X server of its own, closes the title
# picture, draws a rectangle with the square tool through real mouse events
# and checks the pixels that must be there: the square tool's glyph at its
# place on the tool bar, the white drawing area, and the rectangle's sides.
set -euo pipefail
program="$1"
# shellcheck source=tests/app/xsession.sh
. "$(dirname "$0")/xsession.sh"
need xdotool import convert python3
begin_session
start_x_server
unset QT_QPA_PLATFORM
private_home

# The title picture comes first and closes on a click.
start_window
sleep 0.5


shot before
read -r gx gy gside < <(check before glyph) || { echo "tool bar glyphs not found"; exit 1; }
echo "window $window on :$number, square glyph at $gx,$gy ($gside px)"
# The drawing area below the tool bar is white where the rectangle will go.
x1=200 y1=$((gy + 110)) x2=260 y2=$((gy + 150))
check before white $((x1 - 5)) $((y1 - 5)) $((x2 + 6)) $((y2 + 6)) || exit 1

# The square tool, then a drag in the drawing area.
xdotool mousemove --window "$window" $((gx + gside / 2)) $((gy + gside / 2)) click 1
sleep 0.3
xdotool mousemove --window "$window" "$x1" "$y1" mousedown 1
sleep 0.1
xdotool mousemove --window "$window" $(((x1 + x2) / 2)) $(((y1 + y2) / 2))
sleep 0.1
xdotool mousemove --window "$window" "$x2" "$y2"
sleep 0.1
xdotool mouseup 1
sleep 0.5
shot after
check after rect "$x1" "$y1" "$x2" "$y2" || exit 1
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
# Forgotten once ended: its number may be another process's by the time
# the clean-up runs.
app=""

# A file named on the command line, as the file manager starts the program:
# a picture opens with its name in the caption, a drawing is imported as a
# new unsaved picture.
printf 'v 0 0 0\nv 100 0 0\nv 100 100 0\nl 1 2 3 1\n' >"$work/trikotnik.obj"
"$program" --export "$work/trikotnik.3dg" "$work/trikotnik.obj" || { echo "conversion failed"; exit 1; }
for arg in trikotnik.3dg trikotnik.obj; do
  case "$arg" in
    *.3dg) caption='^Ploskvar: trikotnik\.3dg$' ;;
    *) caption='^Ploskvar\*$' ;;
  esac
  "$program" "$work/$arg" >"$work/app.log" 2>&1 &
  app=$!
  about="$(find_window '^about$')"
  xdotool mousemove --window "$about" 20 20 click 1
  find_window "$caption" >/dev/null || { echo "no window captioned $caption for $arg"; exit 1; }
  echo "$arg: window captioned $caption"
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
done
echo "smoke test passed"
