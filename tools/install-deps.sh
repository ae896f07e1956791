#!/usr/bin/env bash
# Installs the Debian packages Scroll-Desk needs to build, test and run, when any of them is missing.
# Quiet and quick when everything is present; uses sudo when not run as root.
#   tools/install-deps.sh                 the build, the tests and the program's run-time packages
#   tools/install-deps.sh ci              also what CI needs to build and check the Debian package
#   tools/install-deps.sh screenshots     also what tools/screenshots.sh needs (X server, xterm, ImageMagick)
set -euo pipefail

packages=(
  cmake g++ make pkg-config              # build
  libncurses-dev                         # the terminal back end
  libicu-dev                             # the Unicode character data of the screen's text
  libgtest-dev libgmock-dev              # tests
  libbenchmark-dev                       # benchmarks
  clang libclang-rt-14-dev               # fuzz targets (tools/fuzz.sh)
  libvterm-dev tmux                      # end-to-end tests in a pseudo-terminal
  groff-base                             # the manual pages' lint check
  bible-kjv bible-kjv-text               # the King James text for the importer
  libsword-dev                           # the importer's reader of SWORD modules (other translations)
  libsword-utils                         # imp2vs: the tests build small modules of other scripts
  sword-text-kjv sword-text-web sword-text-sparv  # the modules the tests import
)
case ${1:-} in
  "") ;;
  ci) packages+=(dpkg-dev lintian) ;;    # cpack's library dependencies (dpkg-shlibdeps), the package check
  screenshots) packages+=(xvfb xterm xdotool imagemagick fonts-dejavu-core) ;;
  *)
    echo "usage: tools/install-deps.sh [ci | screenshots]" >&2
    exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: apt-get not found; install these Debian packages by hand: ${missing[*]}" >&2
  exit 1
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not root and sudo not found; as root run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
