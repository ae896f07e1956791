#!/usr/bin/env bash
# Builds the Debian package from an already built tree (cpack -G DEB: the install rules, no rebuild) and checks
# it: the files it holds, the fields of its control file, and lintian's verdict (no errors; what it says is
# shown). Prints the package's path last.
#   tools/check-deb.sh [BUILD_DIR]     (default: build/ of the source tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
version=$(sed -n 's/^project(ScrollDesk VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
package=$build/scroll-desk_${version}_$(dpkg --print-architecture).deb
failures=0
fail() { echo "check-deb: $*" >&2; failures=$((failures + 1)); }

rm -f "$package"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; echo "check-deb: cpack failed" >&2; exit 1; }
[ -f "$package" ] || { echo "check-deb: cpack made no $package" >&2; exit 1; }

contents=$(dpkg-deb --contents "$package" | awk '{print $6}' | sed 's|^\./|/|')
for file in /usr/bin/scroll-desk /usr/bin/scroll-desk-import \
    /usr/share/scroll-desk/MIRACLE.DAT /usr/share/scroll-desk/PARABLE.DAT /usr/share/scroll-desk/ORDER.FRM \
    /usr/share/man/man1/scroll-desk.1.gz /usr/share/man/man1/scroll-desk-import.1.gz \
    /usr/share/bash-completion/completions/scroll-desk \
    /usr/share/doc/scroll-desk/copyright /usr/share/doc/scroll-desk/changelog.gz \
    /usr/share/doc/scroll-desk/README.md /usr/share/doc/scroll-desk/LICENSE; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = scroll-desk ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
for library in libc6 libncursesw6 libstdc++6 'libicu[0-9]*'; do
  grep -q "\b$library\b" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done
[ "$(field Recommends)" = "bible-kjv, bible-kjv-text" ] || fail "Recommends is $(field Recommends)"
grep -q sword-text-web <<<"$(field Suggests)" || fail "Suggests lacks the SWORD modules: $(field Suggests)"
# The installed program brings no copy of ncurses or ICU of its own.
extracted=$(mktemp -d)
trap 'rm -rf "$extracted"' EXIT
dpkg-deb --extract "$package" "$extracted"
readelf -d "$extracted/usr/bin/scroll-desk" | grep -q 'libncursesw' || fail "/usr/bin/scroll-desk does not link libncursesw"
readelf -d "$extracted/usr/bin/scroll-desk" | grep -q 'libicuuc' || fail "/usr/bin/scroll-desk does not link libicuuc"

# lintian exits non-zero on errors; infos are shown for the record.
if ! lintian --fail-on error --display-info "$package" 2>&1 | grep -v '^running with root privileges' \
    >"$build/lintian.log"; then
  fail "lintian found errors"
fi
if [ -s "$build/lintian.log" ]; then
  echo "check-deb: lintian says:"
  sed 's/^/  /' "$build/lintian.log"
else
  echo "check-deb: lintian says nothing"
fi

[ "$failures" -eq 0 ] || exit 1
echo "check-deb: $package holds what it should; Depends: $(field Depends)"
echo "$package"
