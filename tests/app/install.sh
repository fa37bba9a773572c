#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch root and checks the installed files with
# Debian's own tools; then builds the Debian package, lists it and runs
# lintian over it.
#   install.sh BUILD_DIR
set -euo pipefail
build="$1"
for tool in desktop-file-validate appstreamcli update-mime-database xdg-mime gio dpkg-deb dpkg-shlibdeps cpack identify man lintian; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
share="$root/usr/share"
for f in bin/ploskvar share/ploskvar/ploskvar.html share/ploskvar/ploskvar_en.html share/applications/ploskvar.desktop \
         share/mime/packages/ploskvar.xml share/metainfo/si.ploskvar.Ploskvar.metainfo.xml \
         share/icons/hicolor/scalable/apps/ploskvar.svg share/man/man1/ploskvar.1.gz \
         share/doc/ploskvar/copyright share/doc/ploskvar/changelog.gz; do
  [ -f "$root/usr/$f" ] || fail "not installed: /usr/$f"
done

# Each size of the icon is a picture of that size.
for size in 16 22 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/ploskvar.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $png is not ${size}x${size}"
done

desktop-file-validate "$share/applications/ploskvar.desktop" || fail "desktop entry"
grep -qx 'Exec=ploskvar %f' "$share/applications/ploskvar.desktop" || fail "Exec line"
grep -qx 'MimeType=application/x-ploskvar;' "$share/applications/ploskvar.desktop" || fail "MimeType line"
appstreamcli validate --no-net "$share/metainfo/si.ploskvar.Ploskvar.metainfo.xml" || fail "metainfo"

# The file type, seen through the scratch tree only.
XDG_DATA_DIRS="$share" update-mime-database "$share/mime"
mkdir -p "$work/home/.local/share" "$work/files"
printf 'x' > "$work/files/cube.3dg"
printf 'x' > "$work/files/CUBE.3DG"
type_of() {
  env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_DATA_DIRS="$share" \
    XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$1"
}
got="$(type_of "$work/files/cube.3dg")"
[ "$got" = "application/x-ploskvar" ] || fail "xdg-mime query filetype cube.3dg gave '$got'"
got="$(type_of "$work/files/CUBE.3DG")"
[ "$got" = "application/x-ploskvar" ] || fail "xdg-mime query filetype CUBE.3DG gave '$got'"
grep -q 'Zicna slika Ploskvar' "$share/mime/application/x-ploskvar.xml" || fail "Slovenian file type comment"

# The man page renders without warnings.
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/ploskvar.1.gz" 2>&1 >/dev/null || true)"
[ -z "$warnings" ] || fail "man page: $warnings"

# The package: its files and the dependencies dpkg-shlibdeps found.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null) || fail "cpack"
deb="$(ls "$work"/pkg/ploskvar_*.deb)"
listing="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/ploskvar ./usr/share/applications/ploskvar.desktop ./usr/share/mime/packages/ploskvar.xml \
         ./usr/share/metainfo/si.ploskvar.Ploskvar.metainfo.xml ./usr/share/ploskvar/ploskvar.html \
         ./usr/share/ploskvar/ploskvar_en.html \
         ./usr/share/icons/hicolor/48x48/apps/ploskvar.png ./usr/share/man/man1/ploskvar.1.gz \
         ./usr/share/doc/ploskvar/copyright ./usr/share/doc/ploskvar/changelog.gz; do
  grep -q " $f\$" <<<"$listing" || fail "package lacks $f"
done
! grep -qE '_tests|ploskvar_soak|_bench' <<<"$listing" || fail "package holds test programs"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libc6 libstdc++6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
for p in qt6-wayland qt6-translations-l10n; do
  grep -qw "$p" <<<"$recommends" || fail "Recommends lacks $p: $recommends"
done
# The changelog's signer is the package's maintainer, a real address.
maintainer="$(dpkg-deb -f "$deb" Maintainer)"
grep -qE '^[^<>]+ <[^@<>]+@[^@<>.]+\.[^@<>]+>$' <<<"$maintainer" || fail "Maintainer '$maintainer'"
! grep -qiE 'localhost|example\.(com|org|net)|invalid' <<<"$maintainer" || fail "placeholder Maintainer '$maintainer'"
signer="$(zcat "$share/doc/ploskvar/changelog.gz" | sed -n 's/^ -- \(.*>\)  .*/\1/p' | head -n1)"
[ "$signer" = "$maintainer" ] || fail "changelog signed by '$signer', package maintained by '$maintainer'"
grep -q '^License: GPL-3+' "$share/doc/ploskvar/copyright" || fail "copyright file names no GPL-3+"

# Debian's checker on the package: no error and no warning.
lint="$(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
         XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state" \
         lintian --fail-on error,warning "$deb" 2>&1)" || fail "lintian: $lint"
! grep -qE '^[EW]: ' <<<"$lint" || fail "lintian: $lint"

# Without library dependencies (here a dpkg-shlibdeps that finds none, as when
# it is missing) cpack fails and leaves no package behind.
mkdir -p "$work/fake"
printf '#!/bin/sh\necho "shlibs:Depends="\n' > "$work/fake/dpkg-shlibdeps"
chmod +x "$work/fake/dpkg-shlibdeps"
if (cd "$work" && PATH="$work/fake:$PATH" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/nodeps" \
      >"$work/nodeps.log" 2>&1); then
  fail "cpack wrote a package without Depends"
fi
grep -q 'without its library dependencies' "$work/nodeps.log" || fail "cpack failed for another reason: $(cat "$work/nodeps.log")"
[ -z "$(ls "$work"/nodeps/*.deb 2>/dev/null)" ] || fail "a package without Depends was left behind"

echo "package $(basename "$deb"): Depends: $depends"
echo "install check passed"
