#!/usr/bin/env bash
# Builds and runs every test twice: build/ (RelWithDebInfo) and build-asan/ (AddressSanitizer and UBSan).
# Shows ctest's summary and the output of failing tests; exits non-zero when a build or a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}  # JOBS=N builds and tests N at a time (several checkouts building side by side)
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

failed=()
# ctest's log without the lines of passed tests: what is left is the output of failures and the summary.
show_ctest_log() {
  grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed |^ *Start +[0-9]+:|^$' "$1" || true
}

run_configuration() {
  local dir=$1
  shift
  echo "== $dir: configure and build"
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== $dir: ctest (full log in $dir/ctest.log)"
  if ! (cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs" >ctest.log 2>&1); then
    failed+=("$dir")
  fi
  show_ctest_log "$dir/ctest.log"
}

# The tests are asked for: a build directory configured before their packages were installed fails loudly
# instead of running none.
run_configuration build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCROLLDESK_TESTS=ON
run_configuration build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCROLLDESK_SANITIZE=ON -DSCROLLDESK_BENCHMARKS=OFF \
  -DSCROLLDESK_TESTS=ON

if [ "${#failed[@]}" -ne 0 ]; then
  echo "test.sh: tests failed in ${failed[*]}" >&2
  exit 1
fi
echo "test.sh: all tests passed in build and build-asan"
