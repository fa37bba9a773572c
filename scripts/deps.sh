#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing.
#   scripts/deps.sh run      what building and running the program needs
#   scripts/deps.sh package  that and what `cpack -G DEB` needs
#   scripts/deps.sh tidy     that and clang-tidy (scripts/tidy.sh)
#   scripts/deps.sh test     all of that and the tools of the tests, benchmarks,
#                            fuzzing and the install check (the default)
set -euo pipefail

# Building the program (lrelease, fontconfig's header) and running it (Qt's
# Slovenian catalogue).
run_packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev qt6-tools-dev qt6-l10n-tools
              qt6-translations-l10n libfontconfig-dev libcups2-dev)
# The Debian package: cpack finds the dependencies with dpkg-shlibdeps, which
# recognises the program with `file`.
package_packages=(file dpkg-dev)
# clang-tidy-14 and run-clang-tidy.
tidy_packages=(clang-tidy)
# Tests, benchmarks, fuzzing, soak and the checks of the installed files.
test_packages=(libgtest-dev libbenchmark-dev xvfb x11-utils xauth xdotool xclip imagemagick poppler-utils openbox
               clang libclang-rt-14-dev
               desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin lintian
               librsvg2-bin man-db assimp-utils python3-ezdxf acl attr
               cups-daemon cups-client printer-driver-cups-pdf dbus-daemon at-spi2-core python3-pyatspi admesh)
# The Khronos glTF validator, from npm, kept in a folder of its own (never in
# the repository); the format tests run it with node.
test_tools="${PLOSKVAR_TEST_TOOLS:-/usr/local/lib/ploskvar-test-tools}"
gltf_validator=gltf-validator@2.0.0-dev.3.10

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  tidy) packages=("${run_packages[@]}" "${tidy_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${tidy_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/deps.sh [run|package|tidy|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm for the validator: Debian's, unless a node with its own npm is
# there already (the two conflict).
if [ "${1:-test}" = test ] && ! { command -v node && command -v npm; } >/dev/null; then
  missing+=(nodejs npm)
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends \
    "${missing[@]}"
fi

if [ "${1:-test}" = test ] && [ ! -f "$test_tools/node_modules/gltf-validator/package.json" ]; then
  echo "Installing $gltf_validator into $test_tools"
  $sudo mkdir -p "$test_tools"
  $sudo npm install --no-audit --no-fund --prefix "$test_tools" "$gltf_validator"
fi
