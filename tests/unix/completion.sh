#!/usr/bin/env bash
# The bash completion, as bash itself runs it (no bash-completion package needed): it is registered for
# scroll-desk, completes options, case modes and the book names of --lookup, names every option of --help, and
# every book name it offers is one the program takes.
#   completion.sh COMPLETION_FILE SCROLL_DESK
set -uo pipefail
completion=$1 program=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# What the completion offers for the words of a command line, the last one being completed; one per line.
complete_words() {
  bash --norc --noprofile -c '
    source "$1" || exit 1
    function=$(complete -p scroll-desk | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
    [ -n "$function" ] || { echo "no completion registered for scroll-desk" >&2; exit 1; }
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    "$function" scroll-desk "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' completion "$completion" "$@"
}

expect() {
  local wanted=$1 got
  shift
  got=$(complete_words "$@" | tr '\n' ' ' | sed 's/ $//')
  [ "$got" = "$wanted" ] || fail "[$*] completes to '$got', not '$wanted'"
}

expect "--lookup" scroll-desk --lo
expect "Psalms:" scroll-desk --lookup Ps
expect "Psalms:" scroll-desk --lookup ps
expect "SongofSolomon:" scroll-desk --lookup 43:3:16 -- So
expect "1John:" scroll-desk --lookup 1jo
expect "" scroll-desk --lookup Psalms : 2
expect "1 2 3 4" scroll-desk --case ""
expect "1 2 3 4" scroll-desk --search 1 love --case = ""
expect "--case" scroll-desk --search 1 love --ca
expect "--case --compare" scroll-desk --search 1 love --c
expect "--compare" scroll-desk --lookup John:3:16 --co
expect "--drive-dir --desk" scroll-desk --lookup John:3:16 --d
expect "X" scroll-desk x

# Every option of --help is offered, and nothing else.
help_options=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
offered=$({ complete_words scroll-desk --; complete_words scroll-desk --search 1 --; } | sort -u)
[ "$offered" = "$help_options" ] ||
  fail "the completion and --help name different options:"$'\n'"$(diff <(echo "$help_options") <(echo "$offered"))"

# Every book offered is taken by the program, each names a book of its own, and all 66 are there: looked up
# in an empty directory, each reference fails only for want of its book file (status 1, not 2).
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
mapfile -t books < <(complete_words scroll-desk --lookup "")
[ "${#books[@]}" -eq 66 ] || fail "the completion offers ${#books[@]} books, not 66"
numbers=()
for book in "${books[@]}"; do
  message=$("$program" --lookup "${book}1:1" --drive-dir "$empty" 2>&1 >/dev/null)
  status=$?
  number=$(sed -n 's/.*the book file BOOK\([0-9][0-9]\) .*/\1/p' <<<"$message")
  if [ "$status" -ne 1 ] || [ -z "$number" ]; then
    fail "the program does not take the book ${book}1:1 (status $status): $message"
  fi
  numbers+=("$number")
done
distinct=$(printf '%s\n' "${numbers[@]}" | sort -u | wc -l)
[ "$distinct" -eq 66 ] || fail "the 66 book names offered name only $distinct different books"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "bash completion: as expected"
