# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests of the real window: their tools, a scratch folder
# and a home of their own, an X server of its own with openbox if asked,
# the window looked up by its caption, the title picture closed, and pixel
# checks of a screenshot. Sourced; begin_session sets $work, start_x_server
# sets DISPLAY and XAUTHORITY; find_window watches $app.

need() {  # need TOOL...: each is installed, or the test ends naming it
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
  done
}

# begin_session: the scratch folder $work. On exit end_session ends what the
# test started, newest first: $app (with SIGTERM, or $app_signal), the
# processes in the array helpers, the window manager and the X server.
begin_session() {
  work="$(mktemp -d)"
  helpers=()
  trap end_session EXIT
}
end_session() {
  [ -n "${app:-}" ] && kill "-${app_signal:-TERM}" "$app" 2>/dev/null || true
  local i
  for ((i = ${#helpers[@]} - 1; i >= 0; i--)); do
    kill "${helpers[i]}" 2>/dev/null || true
  done
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}

# private_home: home, settings, state, data and cache in $work, so nothing
# of the user's runs is read and nothing is left behind.
private_home() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
  export XDG_CACHE_HOME="$work/cache"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME"
}

start_x_server() {
  need Xvfb xauth mcookie xdpyinfo
  # The server picks a free display and writes its number once it is ready.
  # It admits only clients with a fresh cookie, so a client that gets in with
  # the cookie, when one without it is refused, talks to this server.
  cookie="$(mcookie)"
  : >"$work/server-auth"
  xauth -q -f "$work/server-auth" add ":0" MIT-MAGIC-COOKIE-1 "$cookie"
  # -noreset: the server is not regenerated when a killed window was its last
  # client, which would refuse the next window in that moment.
  Xvfb -displayfd 3 -auth "$work/server-auth" -screen 0 "${screen_size:-1024x768}x24" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb ended early"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
  done
  number="$(tr -d '[:space:]' <"$work/display")"
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "Xvfb gave no display number"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$number"
  export XAUTHORITY="$work/client-auth"
  : >"$XAUTHORITY"
  XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1 && { echo "display :$number admits clients without the cookie"; exit 1; }
  xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
  xdpyinfo >/dev/null 2>&1 || { echo "display :$number is not the Xvfb started here"; exit 1; }
}

# start_openbox: the window manager on the server (after private_home, as
# it reads its settings from there), ready once it names its check window.
start_openbox() {
  need openbox xprop
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.1
  done
  echo "openbox did not start"
  cat "$work/openbox.log"
  exit 1
}

find_window() {
  local name="$1" w=""
  for _ in $(seq 100); do
    w="$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$app" 2>/dev/null || { echo "program ended early" >&2; cat "$work/app.log" >&2; return 1; }
    sleep 0.1
  done
  echo "no window named $name" >&2
  cat "$work/app.log" >&2
  return 1
}

# start_window [NAME=VALUE...]: $program started (with those in its
# environment), its main window found as $window, the title picture closed.
# shellcheck disable=SC2120 # most tests pass no variables
start_window() {
  env "$@" "$program" >"$work/app.log" 2>&1 &
  app=$!
  window="$(find_window '^Ploskvar$')"
  close_title_picture
}

close_title_picture() {
  about="$(find_window '^about$')"
  # Clicked again now and then: a click before it is ready to take one is lost.
  for i in $(seq 0 49); do
    [ $((i % 10)) -eq 0 ] && xdotool mousemove --window "$about" 20 20 click 1
    sleep 0.1
    xdotool search --onlyvisible --name '^about$' >/dev/null 2>&1 || break
  done
  ! xdotool search --onlyvisible --name '^about$' >/dev/null 2>&1 || { echo "the title picture stays open"; exit 1; }
}

shot() {
  import -window "$window" "$work/$1.png"
  convert "$work/$1.png" -depth 8 "rgb:$work/$1.rgb"
  identify -format '%w %h' "$work/$1.png" >"$work/$1.size"
}
check() {  # check SHOT MODE [ARGS]: the pixel checks, in python
  /usr/bin/python3 - "$work/$1" "${@:2}" <<'EOF'
import sys
base, mode, args = sys.argv[1], sys.argv[2], [int(a) for a in sys.argv[3:]]
w, h = (int(v) for v in open(base + ".size").read().split())
rgb = open(base + ".rgb", "rb").read()
def px(x, y):
    i = 3 * (y * w + x)
    return tuple(rgb[i:i + 3])
dark = lambda p: sum(p) < 3 * 100
white = lambda p: p == (255, 255, 255)

if mode == "glyph":
    # The square tool's glyph: a dark outline of 11 to 15 pixels a side with
    # a light inside, within the button 52 pixels from the tool bar's left
    # edge; the line tool's button 24 pixels to its left holds a diagonal.
    for top in range(0, 90):
        for left in range(48, 64):
            for side in range(11, 16):
                r, b = left + side - 1, top + side - 1
                if b >= h or r >= w:
                    continue
                edge = [(x, top) for x in range(left, r + 1)] + [(x, b) for x in range(left, r + 1)] + \
                       [(left, y) for y in range(top, b + 1)] + [(r, y) for y in range(top, b + 1)]
                inside = [(x, y) for y in range(top + 2, b - 1) for x in range(left + 2, r - 1)]
                if all(dark(px(*p)) for p in edge) and not any(dark(px(*p)) for p in inside):
                    # The line glyph: dark pixels near the rising diagonal
                    # of the square one button to the left, none far off it.
                    lx = left - 24
                    on = [(lx + i, b - i) for i in range(2, side - 2)]
                    hits = sum(any(dark(px(x + d, y)) for d in (-1, 0, 1)) for x, y in on)
                    far = sum(dark(px(x, y)) for y in range(top + 1, b) for x in range(lx + 1, lx + side - 1)
                              if abs((x - lx) - (b - y)) > 3)
                    if hits >= len(on) - 1 and far == 0:
                        print(f"{left} {top} {side}")
                        sys.exit(0)
    print("no square glyph with a line glyph beside it on the tool bar", file=sys.stderr)
    sys.exit(1)

if mode == "white":  # every pixel of the box x1 y1 x2 y2 is white
    x1, y1, x2, y2 = args
    bad = [(x, y) for y in range(y1, y2) for x in range(x1, x2) if not white(px(x, y))]
    if bad:
        print(f"drawing area not white at {bad[0]}: {px(*bad[0])}", file=sys.stderr)
        sys.exit(1)
    sys.exit(0)

if mode == "rect":  # the outline from x1 y1 to x2 y2 is black, its inside white
    x1, y1, x2, y2 = args
    edge = [(x, y1) for x in range(x1, x2 + 1)] + [(x, y2) for x in range(x1, x2 + 1)] + \
           [(x1, y) for y in range(y1, y2 + 1)] + [(x2, y) for y in range(y1, y2 + 1)]
    bad = [p for p in edge if px(*p) != (0, 0, 0)]
    inside = [(x, y) for y in range(y1 + 1, y2) for x in range(x1 + 1, x2) if not white(px(x, y))]
    if bad or inside:
        print(f"rectangle: {len(bad)} side pixels not black (first {bad[:1]}), {len(inside)} inside not white",
              file=sys.stderr)
        sys.exit(1)
    sys.exit(0)
sys.exit(2)
EOF
}
