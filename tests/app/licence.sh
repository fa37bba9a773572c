#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source, script and build file of the project names its licence.
#   tests/app/licence.sh SOURCE_DIR
set -euo pipefail
cd "$1"
status=0
while IFS= read -r -d '' f; do
  case "$f" in
    *.cpp|*.h) head -1 "$f" | grep -qx '// SPDX-License-Identifier: GPL-3.0-or-later' ;;
    *) head -2 "$f" | grep -qx '# SPDX-License-Identifier: GPL-3.0-or-later' ;;
  esac || { echo "no licence line: $f"; status=1; }
done < <(find src tests bench fuzz scripts packaging .ci CMakeLists.txt \
           -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' \
           -o -name CMakeLists.txt -o -path '.ci/run' \) -print0)
exit "$status"
