#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a text of ours is missing from translations/ploskvar_en.ts or
# is left untranslated there: lupdate reads the sources into a copy of the
# catalogue, and every message of the copy must have a finished
# translation and be one the committed catalogue already had.
#   tests/app/translations.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$src/translations/ploskvar_en.ts" "$work/copy.ts"
# The same options as the catalogue is kept with (see translations/README).
"$lupdate" -tr-function-alias translate+=Tr -source-language sl -target-language en -locations none \
  -no-obsolete -silent "$src/src" -ts "$work/copy.ts"

python3 - "$src/translations/ploskvar_en.ts" "$work/copy.ts" "$src/translations/ploskvar_qt_sl.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET

def messages(path):
    out = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for m in context.iter("message"):
            out[(name, m.findtext("source"))] = m.find("translation")
    return out

committed, scanned, qt = (messages(p) for p in sys.argv[1:4])
faults = []
for key, tr in scanned.items():
    if key not in committed:
        faults.append("not in ploskvar_en.ts: %s %r" % key)
    elif tr is None or tr.get("type") in ("unfinished", "vanished", "obsolete") or not (tr.text or "").strip():
        faults.append("untranslated: %s %r" % key)
for key in committed:
    if key not in scanned:
        faults.append("no longer in the sources: %s %r" % key)
for key, tr in qt.items():
    if tr is None or tr.get("type") or not (tr.text or "").strip():
        faults.append("untranslated in ploskvar_qt_sl.ts: %s %r" % key)
for f in faults:
    print(f)
if not scanned:
    print("lupdate found no texts")
    sys.exit(1)
sys.exit(1 if faults else 0)
PY
