#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the normal build,
# the AddressSanitizer + UndefinedBehaviorSanitizer build of every test (the desktop
# program's Qt tests included, under the offscreen platform, with the leak suppressions of
# tests/ui/lsan-qt.supp), and bounded fuzzing runs of the file readers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

scripts/install-deps.sh

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

echo "== build and test"
scripts/build.sh build
ctest --test-dir build -j"$jobs" --output-on-failure | tee -a "$summary"

echo "== sanitizer build and test"
# Line tables are all the sanitizers' reports need (file, line and inlined calls); full debug
# information costs this build half as much compile time again. -O1, as the sanitizers
# advise: it compiles in two thirds of -O2's time, and the tests run nearly as fast.
scripts/build.sh build-asan -DROVAN_SANITIZE=ON -DROVAN_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure | tee -a "$summary"

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzing"
  # Nine readers: 10000 inputs each keeps the whole suite within half an hour on two cores;
  # scripts/fuzz.sh alone runs 50000, and FUZZ_SECONDS hunts for longer.
  FUZZ_RUNS=${FUZZ_RUNS:-10000} scripts/fuzz.sh
fi

# One closing line for both test runs: "N passed, N failed".
awk '/tests failed out of/ { failed += $4; total += $NF }
     END { printf "\ntests: %d passed, %d failed\n", total - failed, failed }' "$summary"
