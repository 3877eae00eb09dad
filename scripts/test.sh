#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
#   scripts/test.sh [--fast] [CTEST OPTIONS...]
# --fast runs the build and the tests once, without the minute of fuzzing and the
# sanitizer pass; ctest options (-R NAME, -L ...) choose the tests. After each run the
# skipped test cases are counted, with their reasons.
set -euo pipefail
cd "$(dirname "$0")/.."
fast=""
if [ "${1:-}" = --fast ]; then fast=1; shift; fi
scripts/deps.sh test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTAVIO_WERROR=ON
cmake --build build-test -j"$(nproc)"

# shellcheck source=test-runtime.sh
. scripts/test-runtime.sh

# A real X server for the tests that need a screen.
. scripts/xvfb.sh
start_xvfb
cleanups+=(stop_xvfb)

# Further services the tests talk to (each script starts one and registers its stop).
for svc in scripts/services/*.sh; do
  [ -e "$svc" ] || continue
  . "$svc"
done

status=0
ctest --test-dir build-test --output-on-failure -j"$(nproc)" "$@" || status=$?
scripts/skipped.sh build-test
[ "$status" -eq 0 ] || exit "$status"
[ -z "$fast" ] || exit 0

# --- Fuzzing: each parser's libFuzzer target for its share of about a minute; any crash,
# hang, leak or sanitizer report fails the run (scripts/fuzz.sh, build folder build-fuzz).
scripts/fuzz.sh 60

# --- Sanitizers: the whole suite again, built with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer in build-asan. Any report fails its test: a
# leak, a bad access or undefined behaviour in our code is a fault to mend. Leaks inside
# third-party libraries are listed, each with its reason, in tests/sanitizers/lsan.supp.
# Child programs the tests start (quintavio-archive, the packaged quintavio) are built the
# same way and inherit these settings; soffice, cpack and dpkg are not instrumented.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" \
  -DQUINTAVIO_WERROR=ON -DQUINTAVIO_SANITIZE=ON -DQUINTAVIO_BENCH=OFF
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" "$@" || status=$?
scripts/skipped.sh build-asan
exit "$status"
