#!/usr/bin/env bash
# The input storm and the soak at their full size (half a million input events in each of the
# mouse and touch storms, 10,000 objects and 1,000 screen switches in each pointer mode), in the
# AddressSanitizer + UndefinedBehaviorSanitizer build. scripts/test.sh runs them at a smaller
# size. Extra arguments go to the test program (e.g. --gtest_filter='*InputStorm*');
# WAVELORN_STORM_SEED=<n> replays a seed. The program sets the sanitizer's quarantine and
# unwinder for itself (tests/stress/SanitizerOptions.cpp); ASAN_OPTIONS below adds to them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${WAVELORN_STRESS_BUILD:-$root/build/asan}
"$root/scripts/deps.sh"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWAVELORN_SANITIZE=ON \
  -DWAVELORN_BENCH=OFF >/dev/null
cmake --build "$dir" --target test_stress
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy WAVELORN_STRESS_FULL=1
cd "$dir/tests"
exec ./test_stress "$@"
