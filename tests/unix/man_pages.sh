#!/usr/bin/env bash
# The manual pages: groff reads them without a warning, and each says the same options as its program's --help.
#   man_pages.sh SOURCE_DIR SCROLL_DESK IMPORTER
set -uo pipefail
source_dir=$1 program=$2 importer=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The options a text names: words that begin with two dashes and a letter ("--drive-dir", "--case=N").
options_in() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }
# The options a page defines: its synopsis down to the exit status, with roff's \- read as a dash.
page_options() { sed -n '/^\.SH SYNOPSIS/,/^\.SH "\{0,1\}EXIT STATUS/p' "$1" | sed 's/\\-/-/g' | options_in; }

check_page() {
  local page=$1 help_options=$2 warnings
  if ! warnings=$(groff -man -ww -z "$page" 2>&1) || [ -n "$warnings" ]; then
    fail "groff warns about $page:"$'\n'"$warnings"
  fi
  local page_list
  page_list=$(page_options "$page")
  if [ "$page_list" != "$help_options" ]; then
    fail "$page and --help name different options:"$'\n'"$(diff <(echo "$help_options") <(echo "$page_list"))"
  fi
}

# The pages' headers name the version the program reports.
version=$("$program" --version)
for page in "$source_dir"/docs/man/*.1; do
  grep -q "^\.TH .* \"$version\" " "$page" || fail "$page does not name \"$version\" in its .TH line"
done

command -v groff >/dev/null || { echo "FAIL: groff is not installed (Debian package groff-base)"; exit 1; }
check_page "$source_dir/docs/man/scroll-desk.1" "$("$program" --help | options_in)"
# The importer's usage does not list its own --help.
check_page "$source_dir/docs/man/scroll-desk-import.1" "$({ "$importer" --help; echo --help; } | options_in)"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "manual pages: lint clean, options as in --help"
