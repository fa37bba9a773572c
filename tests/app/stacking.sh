#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under openbox: a modal dialog opened while the projection
# windows are shown comes above them, and once it is closed the projection
# windows are still above the main window. Read from the window manager's
# own stacking list (_NET_CLIENT_LIST_STACKING, bottom first).
#   tests/app/stacking.sh PROGRAM
set -euo pipefail
program="$1"
# shellcheck source=tests/app/xsession.sh
. "$(dirname "$0")/xsession.sh"
need xdotool xprop
begin_session
start_x_server
unset QT_QPA_PLATFORM
private_home
start_openbox

start_window
sleep 0.5

# Position of a window in the stacking list (0 is the bottom).
level() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n' |
    awk -v id="$(printf '0x%x' "$1")" 'tolower($0) == tolower(id) { print NR - 1; found = 1 } END { if (!found) print -1 }'
}
above() {  # above LOWER UPPER WHAT
  local lo hi
  lo="$(level "$1")" hi="$(level "$2")"
  [ "$lo" -ge 0 ] && [ "$hi" -gt "$lo" ] || { echo "$3 (stacking $lo below $hi expected)"; xprop -root _NET_CLIENT_LIST_STACKING; exit 1; }
}

# "P&rv. proj." shows the three projection windows.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+p r
front="$(find_window '^Naris$')"
top="$(find_window '^Tloris$')"
sleep 0.5
above "$window" "$front" "Naris above the main window"
above "$window" "$top" "Tloris above the main window"

# Two modal dialogs in turn: "&O programu" and "&Nastavitve".
for dialog in "alt+m o|^O programu$" "alt+n n|^Nastavitve$"; do
  keys="${dialog%%|*}" name="${dialog#*|}"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key $keys
  shown="$(find_window "$name")"
  sleep 0.5
  above "$front" "$shown" "$name above Naris"
  above "$top" "$shown" "$name above Tloris"
  xdotool windowactivate --sync "$shown" 2>/dev/null || true
  xdotool key Escape
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || break
    sleep 0.1
  done
  sleep 0.3
  above "$window" "$front" "Naris still above the main window after $name"
  above "$window" "$top" "Tloris still above the main window after $name"
done
echo "dialogs above the projection windows, these above the main window"
