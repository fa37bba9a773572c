#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the file tests of an existing build twice, as root and as the
# unprivileged user nobody (65534:65534, no groups), and fails when a test
# fails in either run or is skipped in both, so that every file test runs
# somewhere: the read-only folder cases need a user root is not, the full
# disk needs root's right to mount.
#   scripts/test-file-users.sh [BUILD_DIR]     default build/; run as root
# The user gets a scratch folder of its own with copies of the already built
# test programs, so the clone itself need not be readable for it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
if [ "$(id -u)" != 0 ]; then
  echo "test-file-users: needs root (to become nobody and to mount)" >&2
  exit 2
fi
scratch="$(mktemp -d /tmp/ploskvar-file-users.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
mkdir "$scratch/user" "$scratch/user/run"
# The file tests: durable writing, the formats and the commands on files.
programs=(storage_tests formats_tests commands_tests)
for program in "${programs[@]}" ploskvar_crash; do
  cp "$build/tests/$program" "$scratch/user/"
done
# The journals of the format before the frames, for the tests that read them.
cp -r "$root/tests/storage/fixtures" "$scratch/user/fixtures"
chown -R 65534:65534 "$scratch/user"
chmod 700 "$scratch/user/run"

# The replays read the committed fuzz folders, which belong to the clone.
not_files='-Folders/FuzzReplay.*:FuzzSeeds.*:TextCheck.*'
status=0
for program in "${programs[@]}"; do
  echo "== $program as root"
  QT_QPA_PLATFORM=offscreen "$build/tests/$program" --gtest_brief=1 --gtest_filter="$not_files" \
    --gtest_output="json:$scratch/root-$program.json" || status=1
  echo "== $program as nobody"
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$scratch/user" TMPDIR="$scratch/user" XDG_RUNTIME_DIR="$scratch/user/run" \
    PLOSKVAR_STORAGE_FIXTURES="$scratch/user/fixtures" QT_QPA_PLATFORM=offscreen "$scratch/user/$program" --gtest_brief=1 --gtest_filter="$not_files" \
    --gtest_output="json:$scratch/user/user-$program.json" || status=1
done
echo "== kill -9 during saves as nobody"
setpriv --reuid=65534 --regid=65534 --clear-groups \
  env -i PATH=/usr/bin:/bin TMPDIR="$scratch/user" "$scratch/user/ploskvar_crash" 300 || status=1

/usr/bin/python3 - "$scratch" "${programs[@]}" <<'PY' || status=1
import json, sys
def results(paths):
    out = {}
    for path in paths:
        for suite in json.load(open(path))["testsuites"]:
            for case in suite["testsuite"]:
                out[suite["name"] + "." + case["name"]] = case.get("result", "COMPLETED")
    return out
scratch, programs = sys.argv[1], sys.argv[2:]
as_root = results(f"{scratch}/root-{p}.json" for p in programs)
as_user = results(f"{scratch}/user/user-{p}.json" for p in programs)
skipped = lambda r: {n for n, v in r.items() if v == "SKIPPED"}
both = sorted(skipped(as_root) & skipped(as_user))
print("skipped as root:", ", ".join(sorted(skipped(as_root))) or "none")
print("skipped as nobody:", ", ".join(sorted(skipped(as_user))) or "none")
print(f"{len(as_root)} file tests, {len(both)} run nowhere")
if both:
    print("run nowhere:", ", ".join(both))
    sys.exit(1)
PY
exit "$status"
