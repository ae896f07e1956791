#!/usr/bin/env bash
# Times the batch search against grep and ripgrep over the same 66 book files, side by side in one hyperfine
# run, and measures the peak memory of the largest search.
#
#   tools/bench-search.sh [BUILD_DIR]      (default build/ of the source tree; the desk is
#                                          $SCROLLDESK_BENCH_DESK, else desk/ of the source tree)
#
# Every command's output is read through a pipe (hyperfine --output=pipe): a grep writing to /dev/null stops at
# the first match of each file and would look faster than it is. A search that finds few verses is measured
# against the peers counting them (-c); one that finds many against the peers printing the same verse lines,
# as the batch search prints them. For each: the medians, the ratios ours/grep and ours/rg, and whether the
# counts agree.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
desk=$(cd "${SCROLLDESK_BENCH_DESK:-$source_dir/desk}" 2>/dev/null && pwd) || {
  echo "bench-search.sh: no desk ${SCROLLDESK_BENCH_DESK:-$source_dir/desk}; set SCROLLDESK_BENCH_DESK" >&2
  exit 1
}
program=$build_dir/scroll-desk

for tool in hyperfine rg; do
  command -v "$tool" >/dev/null || {
    echo "bench-search.sh: $tool is not installed (apt-get install hyperfine ripgrep)" >&2
    exit 1
  }
done
[ -x "$program" ] || { echo "bench-search.sh: no $program; build first (cmake --build $build_dir)" >&2; exit 1; }
for n in $(seq -w 1 66); do
  [ -f "$desk/BOOK$n" ] || {
    echo "bench-search.sh: $desk/BOOK$n is missing; run $build_dir/import-scripture $desk" >&2
    exit 1
  }
done
cd "$desk"
books=$(printf 'BOOK%s ' $(seq -w 1 66))

# name ; our arguments ; how the peers answer (count or print) ; the grep pattern arguments, also taken by rg
searches=(
  "love;1-66 love;count;-e love -e Love"
  "camel;1-66 camel;count;-e camel -e Camel"
  "*love* (word);1-66 '*love*';count;-F -e ' love ' -e ' Love '"
  "LORD (case 1);1-66 LORD --case 1;print;-F -e LORD"
  "the;1-66 the;print;-e the -e The"
)

field() { local IFS=';'; read -r -a parts <<<"$1"; printf '%s' "${parts[$2]}"; }

commands=()
for entry in "${searches[@]}"; do
  ours=$(field "$entry" 1)
  mode=$(field "$entry" 2)
  pattern=$(field "$entry" 3)
  if [ "$mode" = count ]; then
    commands+=("$program --search $ours" "grep -c $pattern $books" "rg -c --no-config $pattern $books")
  else
    commands+=("$program --search $ours" "grep -h $pattern $books" "rg -N -I --no-config $pattern $books")
  fi
done

csv=$(mktemp)
warnings=$(mktemp)
trap 'rm -f "$csv" "$warnings"' EXIT
echo "== hyperfine in $PWD ($(du -cb BOOK[0-6][0-9] | tail -1 | cut -f1) bytes in 66 files), output through a pipe"
LC_ALL=C hyperfine -N --output=pipe --warmup 10 --min-runs 60 --style basic --export-csv "$csv" "${commands[@]}" \
  >/dev/null 2>"$warnings"
if grep -q "outliers" "$warnings"; then
  echo "(hyperfine saw statistical outliers: the machine is busy; medians are the figures to trust)"
fi

# The number of verses a peer's command answers with: the sum of its counts, or the lines it printed.
peer_count() {
  local mode=$1
  shift
  if [ "$mode" = count ]; then
    eval "LC_ALL=C $*" | awk -F: '{ s += $NF } END { print s + 0 }'
  else
    eval "LC_ALL=C $*" | wc -l
  fi
}

# CSV columns: command,mean,stddev,median,user,system,min,max (seconds).
mapfile -t medians < <(tail -n +2 "$csv" | awk -F, '{ print $(NF-4) }')
printf '\n%-15s %6s %10s %10s %10s %10s %10s  %s\n' "search" "peers" "ours (ms)" "grep (ms)" "rg (ms)" "ours/grep" \
  "ours/rg" "verses (ours grep rg)"
i=0
for entry in "${searches[@]}"; do
  name=$(field "$entry" 0)
  mode=$(field "$entry" 2)
  our_count=$(eval "\"$program\" --search $(field "$entry" 1)" | tail -1 | sed -n 's/.*Total Count: *//p' | tr -d '\r')
  grep_count=$(peer_count "$mode" "${commands[$((i + 1))]}")
  rg_count=$(peer_count "$mode" "${commands[$((i + 2))]}")
  agree="$our_count $grep_count $rg_count"
  [ "$our_count" = "$grep_count" ] && [ "$our_count" = "$rg_count" ] || agree="DIFFER: $agree"
  awk -v n="$name" -v m="$mode" -v a="${medians[$i]}" -v b="${medians[$((i + 1))]}" -v c="${medians[$((i + 2))]}" \
    -v v="$agree" 'BEGIN { printf "%-15s %6s %10.2f %10.2f %10.2f %10.2f %10.2f  %s\n", n, m, a*1000, b*1000, c*1000, a/b, a/c, v }'
  i=$((i + 3))
done

echo
echo "== peak memory (maximum resident set size, KB)"
if [ -x /usr/bin/time ]; then
  for run in "$program --search 1-66 the" "grep -h -e the -e The $books" "rg -N -I --no-config -e the -e The $books"; do
    kb=$( { /usr/bin/time -f '%M' $run >/dev/null; } 2>&1 | tail -1)
    printf '%10s  %s\n' "$kb" "${run%% BOOK01*}"
  done
else
  echo "/usr/bin/time is not installed (apt-get install time)" >&2
fi
echo
echo "== scaling: the same searches over the books repeated 10 x (each book file holds its text ten times)"
scaled=$(mktemp -d)
trap 'rm -f "$csv" "$warnings"; rm -rf "$scaled"' EXIT
for n in $(seq -w 1 66); do
  for _ in 1 2 3 4 5 6 7 8 9 10; do cat "BOOK$n"; done >"$scaled/BOOK$n"
done
scale_csv=$(mktemp)
LC_ALL=C hyperfine -N --output=pipe --warmup 3 --min-runs 20 --style basic --export-csv "$scale_csv" \
  "$program --search 1-66 love --drive-dir $PWD" "$program --search 1-66 love --drive-dir $scaled" \
  "$program --search 1-66 the --drive-dir $PWD" "$program --search 1-66 the --drive-dir $scaled" >/dev/null 2>&1
mapfile -t scale_medians < <(tail -n +2 "$scale_csv" | awk -F, '{ print $(NF-4) }')
rm -f "$scale_csv"
printf '%-8s %12s %12s %8s %14s %14s %8s\n' "search" "1 x (ms)" "10 x (ms)" "ratio" "1 x peak (KB)" "10 x peak (KB)" "ratio"
i=0
for word in love the; do
  peak1=$( { /usr/bin/time -f '%M' "$program" --search 1-66 $word --drive-dir "$PWD" >/dev/null; } 2>&1 | tail -1)
  peak10=$( { /usr/bin/time -f '%M' "$program" --search 1-66 $word --drive-dir "$scaled" >/dev/null; } 2>&1 | tail -1)
  awk -v w="$word" -v a="${scale_medians[$i]}" -v b="${scale_medians[$((i + 1))]}" -v p="$peak1" -v q="$peak10" \
    'BEGIN { printf "%-8s %12.2f %12.2f %8.2f %14d %14d %8.2f\n", w, a*1000, b*1000, b/a, p, q, q/p }'
  i=$((i + 2))
done

echo
echo "In-process scan and search-on-screen benchmarks: SCROLLDESK_BENCH_DESK=$PWD $build_dir/scrolldesk_bench"
