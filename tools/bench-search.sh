#!/usr/bin/env bash
# Times the batch search against grep over the same 66 book files, side by side in one hyperfine run, and
# measures the peak memory of the largest search.
#
#   tools/bench-search.sh [BUILD_DIR]      (default build/ of the source tree; the desk is
#                                          $SCROLLDESK_BENCH_DESK, else desk/ of the source tree)
#
# For each search: the median time of `scroll-desk --search 1-66 ...` and of the grep that finds the same
# verses, their ratio (ours/grep), and whether the two counts agree.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
desk=$(cd "${SCROLLDESK_BENCH_DESK:-$source_dir/desk}" 2>/dev/null && pwd) || {
  echo "bench-search.sh: no desk ${SCROLLDESK_BENCH_DESK:-$source_dir/desk}; set SCROLLDESK_BENCH_DESK" >&2
  exit 1
}
program=$build_dir/scroll-desk

command -v hyperfine >/dev/null || {
  echo "bench-search.sh: hyperfine is not installed (apt-get install hyperfine)" >&2
  exit 1
}
[ -x "$program" ] || { echo "bench-search.sh: no $program; build first (cmake --build $build_dir)" >&2; exit 1; }
for n in $(seq -w 1 66); do
  [ -f "$desk/BOOK$n" ] || {
    echo "bench-search.sh: $desk/BOOK$n is missing; run $build_dir/import-scripture $desk" >&2
    exit 1
  }
done
cd "$desk"
books=$(printf 'BOOK%s ' $(seq -w 1 66))

# name | our arguments | grep arguments finding the same verses (one verse per line in the book files)
searches=(
  "love|1-66 love|-c -E 'love|Love'"
  "*love* (word)|1-66 '*love*'|-c -F -e ' love ' -e ' Love '"
  "LORD (case 1)|1-66 LORD --case 1|-c -F LORD"
  "the|1-66 the|-c -E 'the|The'"
)

# The grep arguments hold "|" themselves: each entry is split at its first two "|" only.
commands=()
for entry in "${searches[@]}"; do
  rest=${entry#*|}
  ours=${rest%%|*}
  theirs=${rest#*|}
  commands+=("$program --search $ours")
  commands+=("grep $theirs $books")
done

csv=$(mktemp)
warnings=$(mktemp)
trap 'rm -f "$csv" "$warnings"' EXIT
echo "== hyperfine in $PWD ($(du -cb BOOK[0-6][0-9] | tail -1 | cut -f1) bytes in 66 files)"
LC_ALL=C hyperfine -N --warmup 10 --min-runs 100 --style basic --export-csv "$csv" "${commands[@]}" \
  >/dev/null 2>"$warnings"
if grep -q "outliers" "$warnings"; then
  echo "(hyperfine saw statistical outliers: the machine is busy; medians are the figures to trust)"
fi

# CSV columns: command,mean,stddev,median,user,system,min,max (seconds).
mapfile -t medians < <(tail -n +2 "$csv" | awk -F, '{ print $(NF-4) }')
printf '\n%-16s %12s %12s %10s  %s\n' "search" "ours (ms)" "grep (ms)" "ours/grep" "counts"
i=0
for entry in "${searches[@]}"; do
  name=${entry%%|*}
  rest=${entry#*|}
  ours=${rest%%|*}
  theirs=${rest#*|}
  our_count=$(eval "\"$program\" --search $ours" | tail -1 | sed -n 's/.*Total Count: *//p' | tr -d '\r')
  grep_count=$(eval "LC_ALL=C grep $theirs $books" | awk -F: '{ s += $NF } END { print s }')
  if [ "$our_count" = "$grep_count" ]; then agree="$our_count = $grep_count"; else agree="DIFFER: $our_count vs $grep_count"; fi
  awk -v n="$name" -v a="${medians[$i]}" -v b="${medians[$((i + 1))]}" -v c="$agree" \
    'BEGIN { printf "%-16s %12.2f %12.2f %10.2f  %s\n", n, a * 1000, b * 1000, a / b, c }'
  i=$((i + 2))
done

echo
echo "== peak memory of: scroll-desk --search 1-66 the"
if [ -x /usr/bin/time ]; then
  /usr/bin/time -v "$program" --search 1-66 the 2>&1 >/dev/null | grep -E "Maximum resident set size"
else
  echo "/usr/bin/time is not installed (apt-get install time)" >&2
fi
echo
echo "In-process scan and search-on-screen benchmarks: SCROLLDESK_BENCH_DESK=$PWD $build_dir/scrolldesk_bench"
