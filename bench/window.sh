#!/usr/bin/env bash
# Start-up to first paint and the cost of a click, on archives of 1,200, 12,000 and
# 120,000 draws per wheel.
#
# Usage: bench/window.sh BUILD_DIR [RUNS]
#
# Under an X server (DISPLAY set, for example after `. scripts/xvfb.sh; start_xvfb`) the
# windows are shown there; without one, on Qt's offscreen platform. Start-up is the
# median wall time of RUNS (default 20) whole processes of each kind, run in turn: the
# program on the 12,000-draw archive to its first paint (the splash), the same until the
# controls under the splash are built and show the most recent draw, and a bare Qt window
# of the same size showing one line of text; the ratios are printed, then where the time
# goes inside one process.
set -euo pipefail
build=${1:-build}
runs=${2:-20}
bench=$build/bench/bench_window
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
else
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
echo "platform: $QT_QPA_PLATFORM"
for n in 1200 12000 120000; do
  mkdir -p "$work/$n"
  "$bench" make-archive "$work/$n" "$n"
  HOME=$work/$n "$bench" clicks
done
export HOME=$work/12000

# Wall time of one run in microseconds.
wall() {
  local start end
  start=$(date +%s%N)
  "$bench" "$1" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
"$bench" bare-text >/dev/null 2>&1 # warm the caches once
"$bench" startup >/dev/null 2>&1
bare=() startup=() ready=()
for _ in $(seq 1 "$runs"); do
  bare+=("$(wall bare-text)")
  startup+=("$(wall startup)")
  ready+=("$(wall ready)")
done
b=$(printf '%s\n' "${bare[@]}" | median)
s=$(printf '%s\n' "${startup[@]}" | median)
r=$(printf '%s\n' "${ready[@]}" | median)
awk -v b="$b" -v s="$s" -v r="$r" -v n="$runs" 'BEGIN {
  printf "start-up to first paint, median of %d runs: bare window with text %.1f ms, quintavio %.1f ms, ratio %.2f\n",
    n, b / 1000, s / 1000, s / b
  printf "start-up until the controls under the splash show the most recent draw: %.1f ms, ratio %.2f\n",
    r / 1000, r / b }'
"$bench" steps
