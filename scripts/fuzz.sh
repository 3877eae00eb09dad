#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ in build-fuzz (clang, AddressSanitizer with
# LeakSanitizer, UndefinedBehaviorSanitizer), replays the kept crash inputs of
# fuzz/regressions/<target>/, then fuzzes each target for its share of SECONDS (default 60).
# Fails on any crash, hang, leak or sanitizer report; a failing input is saved under
# build-fuzz/artifacts/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

total=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_rtf fuzz_import_line fuzz_import_file fuzz_cell_number)
shared=$(cd .. && pwd)/shared

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/quintavio-fuzz-runtime.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
# Reports stop the run; leaks are checked after every input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

seconds=$(( total / ${#targets[@]} ))
[ "$seconds" -ge 1 ] || seconds=1
failed=()
for target in "${targets[@]}"; do
  bin=build-fuzz/$target
  corpus=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target/
  mkdir -p "$corpus" "$artifacts"
  options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts")
  seeds=(fuzz/seeds/$target)
  case $target in
    fuzz_rtf)
      options+=(-max_len=4096 -dict=fuzz/dicts/rtf.dict)
      [ -d "$shared/rtf-corpus" ] && seeds+=("$shared/rtf-corpus") ;;
    fuzz_import_file)
      options+=(-max_len=16384)
      [ -d "$shared/data" ] && seeds+=("$shared/data") ;;
    fuzz_import_line) options+=(-max_len=4096) ;;
    fuzz_cell_number) options+=(-max_len=64) ;;
  esac

  regressions=(fuzz/regressions/$target/*)
  if [ -e "${regressions[0]}" ]; then
    echo "== $target: replaying ${#regressions[@]} kept input(s)"
    if ! "$bin" "${options[@]}" "${regressions[@]}" >"build-fuzz/$target.replay.log" 2>&1; then
      tail -n 40 "build-fuzz/$target.replay.log"
      failed+=("$target (kept input)")
      continue
    fi
  fi

  echo "== $target: fuzzing for ${seconds} s"
  if "$bin" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      "$corpus" "${seeds[@]}" >"build-fuzz/$target.log" 2>&1; then
    grep -aE '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "build-fuzz/$target.log" || true
    grep -aE '^#[0-9]+.*DONE' "build-fuzz/$target.log" | tail -n 1 || true
    echo
  else
    tail -n 60 "build-fuzz/$target.log"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}; inputs in build-fuzz/artifacts/ (keep each under fuzz/regressions/<target>/)" >&2
  exit 1
fi
echo "fuzzing: no crash, hang, leak or sanitizer report"
