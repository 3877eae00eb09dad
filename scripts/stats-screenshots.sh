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
date=${2:-14/07/2016}
out=$repo/docs/screenshots
data=$repo/../shared/data
# shellcheck source=screenshot-session.sh
. scripts/screenshot-session.sh

need_tools stats-screenshots Xvfb openbox xdotool import
[ -f "$data/storico.txt" ] || { echo "stats-screenshots: no shared history in $data" >&2; exit 1; }
build_programs "${1:-build}"

start_session quintavio-stats-shots
mkdir -p "$out"
for file in lotto-1871-1900.sqlite3 lotto.csv storico.txt; do
  "$build/tools/quintavio-archive" import --prefer-file "$data/$file" >/dev/null 2>&1 \
    || "$build/tools/quintavio-archive" import "$data/$file" >/dev/null
done

start_quintavio stats-screenshots
keys() { xdotool key --clearmodifiers "$@"; sleep 0.2; }
# The splash clicked away, then F2.
xdotool mousemove --sync $((ox + 380)) $((oy + 160)) click 1
sleep 0.3
keys F2
sid=$(window_id '^Statistiche$')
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
