#!/usr/bin/env bash
# Takes the README's pictures of the program in a real terminal: xterm under a virtual X server (Xvfb), the
# program running in tmux inside it so that each key is sent only once the screen it answers is shown. Makes
# docs/images/title.png (the title screen), results.png (the first page of a search's results) and editor.png
# (the editor on the work file). Run it again when the screens change.
#   tools/screenshots.sh [BUILD_DIR]     (default: build/ of the source tree, built first when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
images=$root/docs/images

"$root/tools/install-deps.sh" screenshots
if [ ! -x "$build/scroll-desk" ] || [ ! -x "$build/import-scripture" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"${JOBS:-4}" --target scroll-desk import-scripture >/dev/null
fi

work=$(mktemp -d)
socket=$work/tmux.socket
pids=()
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A desk of its own: the King James text and the data files; the first run writes SEARCH.CFG.
desk=$work/desk
"$build/import-scripture" "$desk" >/dev/null
cp "$root"/data/MIRACLE.DAT "$root"/data/PARABLE.DAT "$root"/data/ORDER.FRM "$desk"/

# The virtual display: Xvfb picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start; see below" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$desk" \
  "env LANG=C.UTF-8 SCROLLDESK_QUIET=1 '$build/scroll-desk'"
tmux -S "$socket" set-option -g status off \; set-option -sg escape-time 10 >/dev/null
xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg grey90 -bw 0 -b 0 +sb \
  -title Scroll-Desk -e tmux -S "$socket" attach &
pids+=($!)

# Waits until the screen shows the text.
wait_for() {
  for _ in $(seq 100); do
    tmux -S "$socket" capture-pane -p | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "screenshots: the screen never showed \"$1\":" >&2
  tmux -S "$socket" capture-pane -p >&2
  exit 1
}
keys() { tmux -S "$socket" send-keys "$@"; }
# The xterm window as a PNG, once the terminal has drawn what tmux shows.
shoot() {
  sleep 0.5
  local window
  window=$(xdotool search --sync --name '^Scroll-Desk$' | head -1)
  import -window "$window" "$images/$1"
  echo "screenshots: $images/$1"
}

mkdir -p "$images"
wait_for "W O R D  Search"
keys M-F2                                  # the title screen
wait_for "for program choice."
shoot title.png
keys 1                                     # the word-search program
wait_for "Word/Phrase Search"
keys F10
wait_for "Enter number of book(s)"
keys 43 Enter
wait_for "Enter Search String:"
keys '*love*' Enter
wait_for "Any Other Key To Continue"
shoot results.png
keys Space
wait_for "Any Other Key To Continue"
keys Space
wait_for "SEARCH IS COMPLETED"
keys F5                                    # the editor on the work file
wait_for "Scroll-Desk Editor"
shoot editor.png
keys Escape
wait_for "EXIT SCROLL-DESK EDITOR?"
keys y
wait_for "Word/Phrase Search"
keys Escape
wait_for "Do you want to quit?"
keys y
