#!/usr/bin/env bash
# Builds everything and runs every test twice: a release build with warnings as errors,
# then a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=$(nproc)

run_suite() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # The window test needs an X server; everything else runs headless.
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" \
      ctest --output-on-failure -j "$jobs" --timeout 600)
}

echo "== release build, warnings as errors =="
run_suite "$root/build/ci-release" -DCMAKE_BUILD_TYPE=Release -DWAVELORN_WERROR=ON

echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite "$root/build/ci-asan" -DCMAKE_BUILD_TYPE=Debug -DWAVELORN_SANITIZE=ON -DWAVELORN_BENCH=OFF
