#!/usr/bin/env bash
# Starts the real program under Xvfb, waits for its window "Ploskvar" and
# checks that a screenshot of the screen is not blank.
set -euo pipefail
program="$1"
for tool in Xvfb xdotool import identify; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done

work="$(mktemp -d)"
display=":$((90 + RANDOM % 400))"
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY="$display"
unset QT_QPA_PLATFORM
# Nothing remembered from the user's runs, nothing left behind.
export XDG_CONFIG_HOME="$work/config"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$program" >"$work/app.log" 2>&1 &
app=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^Ploskvar$' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  kill -0 "$app" 2>/dev/null || { echo "program ended early"; cat "$work/app.log"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window named Ploskvar"; cat "$work/app.log"; exit 1; }
sleep 1
import -window root "$work/shot.png"
colours="$(identify -format '%k' "$work/shot.png")"
echo "window $window, screenshot colours: $colours"
[ "$colours" -gt 8 ] || { echo "screenshot is blank"; exit 1; }
echo "smoke test passed"
