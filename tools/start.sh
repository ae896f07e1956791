#!/usr/bin/env bash
# The one command for a new user: installs what is missing, builds Scroll-Desk, prepares the desk directory
# (the 66 book files of the King James text and the reference files) and starts the program there.
#   SCROLLDESK_DESK=DIR          the desk directory (default: desk/ in the source tree)
#   SCROLLDESK_PREPARE_ONLY=1    prepare everything but do not start the program
#   SCROLLDESK_TRANSLATIONS="D=engWEB2015eb E=spaRV1909eb"
#                                other translations from installed SWORD modules: each is imported into
#                                DESK/<short name> (DESK/WEB, DESK/RV1909) when missing or outdated, and its
#                                drive letter (D-Z, A or B; never C, the King James text) stands for it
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
# Other translations: "LETTER=MODULE" words. The drive's directory is exported only once its books are ready.
for translation in ${SCROLLDESK_TRANSLATIONS:-}; do
  letter=${translation%%=*} module=${translation#*=}
  if [[ $translation != *=* || ! $letter =~ ^[ABD-Zabd-z]$ || ! $module =~ ^[A-Za-z0-9_.-]+$ ]]; then
    echo "start: SCROLLDESK_TRANSLATIONS: '$translation' is not LETTER=MODULE (a drive A, B or D-Z, a SWORD module name)" >&2
    exit 1
  fi
  letter=${letter^^}
  info=$("$build/import-scripture" --sword "$module" --info) || exit 1
  target=$desk/${info%% *}
  if ! "$build/import-scripture" --check --sword "$module" "$target" >/dev/null 2>&1; then
    echo "start: importing $module into $target"
    log=$build/import-$module.log
    "$build/import-scripture" --sword "$module" "$target" 2>"$log" ||
      { cat "$log" >&2; exit 1; }
    echo "start: what the import left out or replaced is listed in $log"
  fi
  export "SCROLLDESK_DRIVE_$letter=$target"
done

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
