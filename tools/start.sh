#!/usr/bin/env bash
# The one command for a new user: installs what is missing, builds Scroll-Desk, prepares the desk directory
# (the 66 book files of the King James text and the reference files) and starts the program there.
#   SCROLLDESK_DESK=DIR          the desk directory (default: desk/ in the source tree)
#   SCROLLDESK_PREPARE_ONLY=1    prepare everything but do not start the program
# Arguments are passed on to scroll-desk (for example X, --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
desk=${SCROLLDESK_DESK:-$root/desk}

"$root/tools/install-deps.sh"

echo "start: building in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target scroll-desk import-scripture >"$build/start-build.log" ||
  { echo "start: the build failed; see $build/start-build.log" >&2; exit 1; }

if ! "$build/import-scripture" --check "$desk" >/dev/null 2>&1; then
  echo "start: importing the King James text"
  "$build/import-scripture" "$desk"
fi
# The data files are copied when the desk lacks them or holds an older copy; an older copy that differs (edited
# by the user before the data was updated) is kept as FILE.OLD.
for file in MIRACLE.DAT PARABLE.DAT ORDER.FRM; do
  source=$root/data/$file target=$desk/$file
  [ "$source" -nt "$target" ] || continue
  if [ -e "$target" ] && ! cmp -s "$source" "$target"; then
    cp -p --backup=numbered "$target" "${target%.*}.OLD"  # an earlier .OLD is kept as .OLD.~1~
  fi
  cp "$source" "$desk/.$file.new" && mv -f "$desk/.$file.new" "$target"
done

if [ "${SCROLLDESK_PREPARE_ONLY:-}" = 1 ]; then
  echo "start: desk ready in $desk"
  exit 0
fi
cd "$desk"
exec "$build/scroll-desk" "$@"
