#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ (clang, AddressSanitizer and UBSan) and runs each for SECONDS
# (default 60), at most FUZZ_JOBS (default nproc) side by side, each on a working corpus in
# build-fuzz/corpus/<target> seeded from fuzz/corpus/<target> and fuzz/regressions/<target>. Prints each
# target's executions per second and coverage. Every input that makes a target fail is copied into
# fuzz/regressions/<target>/, so the ordinary test run replays it once committed; the script then exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
targets=(key-decoder config-file search-input scan-engine editor-files path-resolver)
build=build-fuzz

echo "== $build: configure and build the fuzz targets"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCROLLDESK_FUZZ=ON \
  -DSCROLLDESK_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz-}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One target: the run happens in a findings directory of its own, where libFuzzer leaves what it finds, and
# the target's private temporary directory lies in build-fuzz/tmp, so even a target that crashes leaves
# nothing outside build-fuzz.
run_target() {
  local name=$1
  local corpus=$PWD/$build/corpus/$name findings=$PWD/$build/findings/$name log=$PWD/$build/logs/$name.log
  local temporary=$PWD/$build/tmp/$name
  rm -rf "$findings" "$temporary"
  mkdir -p "$corpus" "$findings" "$temporary" "$(dirname "$log")"
  for seeds in fuzz/corpus/"$name" fuzz/regressions/"$name"; do
    [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  done
  local status=0
  (cd "$findings" && TMPDIR=$temporary "../../fuzz-$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix=./ "$corpus" >"$log" 2>&1) || status=$?
  echo "$status" >"$log.status"
}

echo "== fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time (logs in $build/logs)"
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$name" &
done
wait

failed=()
printf '%-14s %10s %10s %8s %8s  %s\n' target execs exec/s cov ft result
for name in "${targets[@]}"; do
  log=$build/logs/$name.log
  status=$(cat "$log.status" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+.*cov: [0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  result=ok
  shopt -s nullglob
  found=("$build/findings/$name"/{crash,leak,timeout,oom,slow-unit}-*)
  shopt -u nullglob
  if [ "$status" -ne 0 ] || [ "${#found[@]}" -ne 0 ]; then
    result="FAILED (exit $status, see $log)"
    failed+=("$name")
    mkdir -p "fuzz/regressions/$name"
    for input in "${found[@]}"; do
      cp "$input" "fuzz/regressions/$name/"
      result+=" kept fuzz/regressions/$name/$(basename "$input")"
    done
  fi
  printf '%-14s %10s %10s %8s %8s  %s\n' "$name" "${execs:--}" "${rate:--}" "${cov:--}" "${ft:--}" "$result"
done

if [ "${#failed[@]}" -ne 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
