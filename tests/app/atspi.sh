#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader reads of the real window: its accessibility tree over
# AT-SPI, on a D-Bus session and an accessibility bus of the test's own.
#   tests/app/atspi.sh PROGRAM
set -euo pipefail
program="$1"
# shellcheck source=tests/app/xsession.sh
. "$(dirname "$0")/xsession.sh"
need xdotool dbus-daemon /usr/libexec/at-spi-bus-launcher
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "missing python3-pyatspi (scripts/deps.sh installs it)"; exit 1; }
begin_session
start_x_server
unset QT_QPA_PLATFORM
private_home
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" --print-address=3 3>"$work/bus.address" \
  >"$work/dbus.log" 2>&1 &
helpers+=("$!")
for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus.address")"
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
helpers+=("$!")
sleep 0.5

start_window QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
sleep 0.5

/usr/bin/python3 - <<'PY'
import sys, time
import pyatspi

def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(50):
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.name.lower().startswith("ploskvar"):
                return a
        time.sleep(0.1)
    sys.exit("the program is not on the accessibility bus")

def walk(node, out, depth=0):
    if node is None or depth > 40:
        return
    out.append(node)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), out, depth + 1)

app = find_app()
nodes = []
walk(app, nodes)
faults = []
by_name = {}
for n in nodes:
    by_name.setdefault(n.name, []).append(n)

canvas = [n for n in by_name.get("glavni pogled", []) if n.getRole() == pyatspi.ROLE_CANVAS]
if not canvas:
    faults.append("the drawing area is no canvas named 'glavni pogled'")
elif not canvas[0].description.startswith("Tock: 0, crt: 0"):
    faults.append("the drawing area says %r" % canvas[0].description)
for name in ("Merilo", "Globina", "St. korakov"):
    if not any(n.getRole() == pyatspi.ROLE_COMBO_BOX for n in by_name.get(name, [])):
        faults.append("no list named %r" % name)
for value in ("1:1", "100"):
    if any(n.getRole() == pyatspi.ROLE_COMBO_BOX for n in by_name.get(value, [])):
        faults.append("a list named by its value %r" % value)
if any(n.name == "about" for n in nodes):
    faults.append("the closed title picture is still in the tree")
field = [n for n in by_name.get("Polozaj kazalca", [])]
if not field:
    faults.append("no status field named 'Polozaj kazalca'")
if faults:
    sys.exit("\n".join(faults))
print("accessibility tree: %d nodes, as a screen reader should read them" % len(nodes))
PY
