#!/usr/bin/env bash
# Start-up to first paint and the cost of a click, on archives of 1,200, 12,000 and
# 120,000 draws per wheel. Usage: bench/window.sh BUILD_DIR (needs Xvfb or a desktop;
# uses hyperfine when installed, otherwise /usr/bin/time over 10 runs).
set -euo pipefail
build=${1:-build}
bench=$build/bench/bench_window
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for n in 1200 12000 120000; do
  mkdir -p "$work/$n"
  "$bench" make-archive "$work/$n" "$n"
  HOME=$work/$n "$bench" clicks
done
export HOME=$work/12000
if command -v hyperfine >/dev/null; then
  hyperfine -w 2 "$bench bare" "$bench bare-text" "$bench startup"
else
  for m in bare bare-text startup; do
    /usr/bin/time -f "$m: %e s, %M KB" bash -c "for i in 1 2 3 4 5 6 7 8 9 10; do $bench $m; done"
  done
fi
