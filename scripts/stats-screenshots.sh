#!/usr/bin/env bash
# Makes the pictures of the statistics window for the user guide: imports the shared
# history (1871 to today) into a temporary home, starts Quintavio under an X server of
# its own, opens the statistics window on a date, and writes
# docs/screenshots/stats-<view>.png for each view.
#   scripts/stats-screenshots.sh [BUILD_DIR] [DATE]   (default: build, 14/07/2016)
# Needs the test packages (scripts/deps.sh test): Xvfb, openbox, xdotool, ImageMagick,
# and the shared data folder beside the project.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=${1:-build}
date=${2:-14/07/2016}
out=$repo/docs/screenshots
data=$repo/../shared/data

for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "stats-screenshots: $tool is missing (scripts/deps.sh test)" >&2; exit 1; }
done
[ -f "$data/storico.txt" ] || { echo "stats-screenshots: no shared history in $data" >&2; exit 1; }
if [ ! -x "$build/quintavio" ] || [ ! -x "$build/tools/quintavio-archive" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUINTAVIO_TESTS=OFF -DQUINTAVIO_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target quintavio quintavio-archive
fi
build=$(readlink -f "$build")

tmp=$(mktemp -d /tmp/quintavio-stats-shots.XXXXXX)
app_pid=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$tmp"
}
# shellcheck source=xvfb.sh
. scripts/xvfb.sh
trap cleanup EXIT
start_xvfb

export HOME=$tmp/home ODBCINI=$tmp/home/.odbc.ini ODBCSYSINI=$tmp/odbc
export XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
mkdir -p "$HOME" "$ODBCSYSINI" "$XDG_RUNTIME_DIR" "$out"
chmod 700 "$XDG_RUNTIME_DIR"
for file in lotto-1871-1900.sqlite3 lotto.csv storico.txt; do
  "$build/tools/quintavio-archive" import --prefer-file "$data/$file" >/dev/null 2>&1 \
    || "$build/tools/quintavio-archive" import "$data/$file" >/dev/null
done

cd "$HOME"
"$build/quintavio" >"$tmp/app.log" 2>&1 &
app_pid=$!
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --name '^Quintavio  Utilty' 2>/dev/null | head -n1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { cat "$tmp/app.log" >&2; echo "stats-screenshots: the window did not appear" >&2; exit 1; }
sleep 0.5
keys() { xdotool key --clearmodifiers "$@"; sleep 0.2; }
# The splash clicked away, then F2.
read -r ox oy < <(xwininfo -id "$wid" | awk -F: '/Absolute upper-left X/{x=$2} /Absolute upper-left Y/{y=$2} END{print x+0, y+0}')
xdotool mousemove --sync $((ox + 380)) $((oy + 160)) click 1
sleep 0.3
keys F2
sid=""
for _ in $(seq 1 100); do
  sid=$(xdotool search --name '^Statistiche$' 2>/dev/null | head -n1 || true)
  [ -n "$sid" ] && break
  sleep 0.1
done
[ -n "$sid" ] || { echo "stats-screenshots: the statistics window did not appear" >&2; exit 1; }
xdotool windowsize --sync "$sid" 1100 700
xdotool windowmove --sync "$sid" 0 0
sleep 0.3
keys ctrl+g
xdotool type --delay 20 "$date"
keys Return
keys ctrl+n
xdotool mousemove --sync 1270 1010
shot() { sleep 0.8; import -window "$sid" "$out/stats-$1.png"; }
keys ctrl+1; shot ritardatari
keys ctrl+2; shot tabellone
keys ctrl+3; shot frequenze
keys ctrl+4; shot ambi
keys ctrl+5
keys alt+m
keys ctrl+a
xdotool type --delay 20 "2"
keys Return
shot scheda
keys ctrl+6; shot mappa
keys ctrl+7
keys alt+n
xdotool type --delay 20 "22 51 60"
keys Return
shot verifica
# Metodi: the example method of the editor checked over 1946-2025.
keys ctrl+8
keys alt+d
xdotool type --delay 20 "1946"
keys alt+l
xdotool type --delay 20 "2025"
keys Return
sleep 0.5
shot metodi
echo "stats-screenshots: written to $out"
