#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTAVIO_WERROR=ON
cmake --build build-test -j"$(nproc)"

export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d /tmp/quintavio-runtime.XXXXXX)
chmod 700 "$XDG_RUNTIME_DIR"
cleanups=("rm -rf '$XDG_RUNTIME_DIR'")
cleanup() { for c in "${cleanups[@]}"; do eval "$c" || true; done; }
trap cleanup EXIT

# A real X server for the tests that need a screen.
. scripts/xvfb.sh
start_xvfb
cleanups+=(stop_xvfb)

# Further services the tests talk to (each script starts one and registers its stop).
for svc in scripts/services/*.sh; do
  [ -e "$svc" ] || continue
  . "$svc"
done

ctest --test-dir build-test --output-on-failure -j"$(nproc)" "$@"

# --- Fuzzing: each parser's libFuzzer target for its share of about a minute; any crash,
# hang, leak or sanitizer report fails the run (scripts/fuzz.sh, build folder build-fuzz).
scripts/fuzz.sh 60
