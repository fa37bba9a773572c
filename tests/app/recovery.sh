#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window killed with -9 in the middle of its work, under an X
# server of its own: random squares, undos and redos on an opened picture;
# the next start offers the picture, "&Obnovi" takes it in, Ctrl+S writes
# it to its own file. The file must hold the picture after one of the
# steps, and after the last one when the kill came a second after it or
# was a SIGTERM. A reference run makes the same steps and saves after each.
set -euo pipefail
program="$1"
rounds="${2:-3}"
# shellcheck source=tests/app/xsession.sh
. "$(dirname "$0")/xsession.sh"
need xdotool import convert python3
begin_session
app_signal=KILL
start_x_server
unset QT_QPA_PLATFORM
private_home
# Every step is durable when the window has made it.
export PLOSKVAR_RECOVERY_SYNC=every

printf 'v -100 -100 0\nv 100 -100 0\nv 0 100 0\nl 1 2 3 1\n' >"$work/start.obj"
"$program" --export "$work/start.3dg" "$work/start.obj" || { echo "no starting picture"; exit 1; }

# start PICTURE: the window on a copy of the starting picture, ready.
start() {
  kill -0 "$xvfb" 2>/dev/null || { echo "the X server ended"; cat "$work/xvfb.log"; exit 1; }
  xdpyinfo >/dev/null 2>&1 || { echo "display $DISPLAY unreachable"; ls -la /tmp/.X11-unix; cat "$work/xvfb.log"; exit 1; }
  "$program" "$1" >"$work/app.log" 2>&1 &
  app=$!
  close_title_picture
  window="$(find_window "^Ploskvar: $(basename "$1")\$")"
  xdotool mousemove --window "$window" 5 5
  sleep 0.3
}
# Keys go where the input focus is, as a user's do.
key() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers "$1"
}
# act LINE: one step of the plan: "square X1 Y1 X2 Y2", "undo" or "redo".
act() {
  set -- $1
  case "$1" in
    square)
      xdotool mousemove --window "$window" "$2" "$3" mousedown 1
      sleep 0.05
      xdotool mousemove --window "$window" $((($2 + $4) / 2)) $((($3 + $5) / 2))
      sleep 0.05
      xdotool mousemove --window "$window" "$4" "$5" mouseup 1
      ;;
    undo) key ctrl+z ;;
    redo) key ctrl+shift+z ;;
  esac
  sleep 0.25
}
# The picture as a figure: the record but where the last drawing put the
# points, which follows the view.
figure() {
  python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()[:14448]); b[4823:8027] = bytes(8027 - 4823); sys.stdout.buffer.write(b)' "$1"
}
stop() {
  kill -9 "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
}

for round in $(seq "$rounds"); do
  # The plan: the square tool, then 4 to 10 random steps.
  plan="$work/plan"
  python3 - "$RANDOM" >"$plan" <<'EOF'
import random, sys
r = random.Random(int(sys.argv[1]))
for _ in range(r.randint(4, 10)):
    k = r.random()
    if k < 0.2:
        print("undo")
    elif k < 0.3:
        print("redo")
    else:
        x, y = r.randint(80, 380), r.randint(110, 250)
        print(f"square {x} {y} {x + r.randint(15, 80)} {y + r.randint(15, 80)}")
EOF
  steps="$(wc -l <"$plan")"

  # The reference: each step, then Ctrl+S and a copy of the file.
  cp "$work/start.3dg" "$work/ref.3dg"
  start "$work/ref.3dg"
  shot tools
  read -r gx gy gside < <(check tools glyph) || { echo "tool bar glyphs not found"; exit 1; }
  xdotool mousemove --window "$window" $((gx + gside / 2)) $((gy + gside / 2)) click 1
  sleep 0.5
  figure "$work/ref.3dg" >"$work/ref.0"
  n=0
  while read -r line; do
    act "$line"
    n=$((n + 1))
    key ctrl+s
    sleep 0.2
    figure "$work/ref.3dg" >"$work/ref.$n"
  done <"$plan"
  stop

  # The same steps, and the kill: at a random moment, or a second after the
  # last step (the last round).
  rm -rf "$XDG_STATE_HOME"
  cp "$work/start.3dg" "$work/pic.3dg"
  start "$work/pic.3dg"
  xdotool mousemove --window "$window" $((gx + gside / 2)) $((gy + gside / 2)) click 1
  sleep 0.5
  if [ "$round" -eq "$rounds" ] && [ "$rounds" -gt 1 ]; then
    # A logout's SIGTERM: the journal is synced, the program ends itself.
    while read -r line; do act "$line"; done <"$plan"
    sleep 0.3
    kill -TERM "$app"
    rc=0
    wait "$app" || rc=$?
    app=""
    [ "$rc" -eq 143 ] || { echo "round $round: SIGTERM ended the program with $rc"; exit 1; }
    last="$steps"
  elif [ "$round" -lt $((rounds - 1)) ]; then
    # The steps go on beside the kill and stop at the next one; the runner
    # is never killed by its number, which may belong to another process
    # once it has ended.
    rm -f "$work/halt"
    (while read -r line; do [ -e "$work/halt" ] && break; act "$line"; done <"$plan") &
    runner=$!
    sleep "$(python3 -c "import random; print(random.uniform(0.1, $steps * 0.3))")"
    stop
    : >"$work/halt"
    wait "$runner" 2>/dev/null || true
    last=""
  else
    while read -r line; do act "$line"; done <"$plan"
    sleep 1
    stop
    last="$steps"
  fi
  cmp -s "$work/pic.3dg" "$work/start.3dg" || { echo "round $round: the picture file changed before any save"; exit 1; }

  # The next start: "&Obnovi" (the default button), then Ctrl+S.
  start "$work/pic.3dg"
  question=""
  for _ in $(seq 30); do
    question="$(xdotool search --onlyvisible --name '^Obnovitev slike$' 2>/dev/null | head -1 || true)"
    [ -n "$question" ] && break
    sleep 0.1
  done
  if [ -n "$question" ]; then
    xdotool windowfocus --sync "$question" 2>/dev/null || true
    xdotool key Return
    sleep 0.5
    window="$(find_window '^Ploskvar: pic\.3dg\*$')" || { echo "round $round: no recovered, unsaved picture"; exit 1; }
    key ctrl+s
    find_window '^Ploskvar: pic\.3dg$' >/dev/null || { echo "round $round: Ctrl+S did not save"; exit 1; }
  elif [ -n "$last" ] && ! cmp -s "$work/ref.$last" "$work/ref.0"; then
    echo "round $round: no recovery offered after $steps steps"
    cat "$plan"
    exit 1
  fi
  stop
  figure "$work/pic.3dg" >"$work/got"
  match=""
  for k in $(seq 0 "$steps"); do
    cmp -s "$work/got" "$work/ref.$k" && match="$k"
  done
  [ -n "$match" ] || { echo "round $round: the saved picture is none of the steps' pictures"; cat "$plan"; exit 1; }
  if [ -n "$last" ] && ! cmp -s "$work/got" "$work/ref.$last"; then
    echo "round $round: the saved picture is that of step $match, not of the last step $last"
    cat "$plan"
    exit 1
  fi
  echo "round $round: $steps steps, recovered the picture of step $match${last:+ (ended after the last)}"
done
# SIGTERM with nothing unsaved leaves nothing to recover.
rm -rf "$XDG_STATE_HOME"
start "$work/start.3dg"
kill -TERM "$app"
rc=0
wait "$app" || rc=$?
app=""
[ "$rc" -eq 143 ] || { echo "SIGTERM ended an unchanged window with $rc"; exit 1; }
! ls "$XDG_STATE_HOME"/ploskvar/recovery-* >/dev/null 2>&1 || { echo "an unchanged window left a journal"; exit 1; }
echo "recovery test passed"
