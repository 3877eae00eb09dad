#!/usr/bin/env bash
# Makes the pictures of the user guide again: starts Quintavio on a demo archive (in a
# temporary home) under an X server of its own, drives the window with xdotool and
# writes docs/screenshots/{splash,draw-table,search,grid,notes}.png.
#   scripts/screenshots.sh [BUILD_DIR]    (default: build, configured and built if needed)
# Needs the test packages (scripts/deps.sh test): Xvfb, openbox, xdotool, ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
out=$repo/docs/screenshots
# shellcheck source=screenshot-session.sh
. scripts/screenshot-session.sh

need_tools screenshots Xvfb openbox xdotool xwininfo import sqlite3
build_programs "${1:-build}"

# The program sees only the temporary home: a demo archive, no ODBC data source.
start_session quintavio-shots
mkdir -p "$out"
"$build/tools/quintavio-archive" demo >/dev/null
db=$HOME/zentovar/zentovar.db

start_quintavio screenshots

# Places are in the window's client area (758 x 332), as the layout gives them, from its
# corner ox, oy.
park() { xdotool mousemove --sync 0 0; }            # off the window: no hover, no hint
click() { xdotool mousemove --sync $((ox + $1)) $((oy + $2)) click 1; sleep 0.15; }
keys() { xdotool key --clearmodifiers "$@"; sleep 0.05; }
typed() { xdotool type --delay 20 "$1"; }
shot() {
  park
  sleep 0.8
  import -window "$wid" -frame -strip "$out/$1.png"
  echo "wrote docs/screenshots/$1.png"
}

# The page control stands at 352, 0; its pages begin under the tabs, at page_x, page_y.
page_x=354 page_y=24
tab() { click "$1" 12; }                              # a page's tab, by its x
tab1=400 tab2=530 tab3=660
in_page() { click $((page_x + $1)) $((page_y + $2)); }

# 1. The splash picture, then a click anywhere on it.
shot splash
click 379 166

# 2. Highlighter boxes (GroupBox1 at 64, 12 in page 1) with numbers of the last draw,
#    then one draw back and forward again, so that the cells take the colours.
last() { sqlite3 "$db" "select $2 from $1 order by rowid desc limit 1"; }
box() { # box LEFT TOP TEXT: the highlighter box at LEFT, TOP inside the group
  in_page $((64 + $1 + 11)) $((12 + $2 + 11))
  keys ctrl+a
  typed "$3"
}
tab "$tab1"
box 8 24 "$(last bari E1)"
box 8 48 "$(last napoli E3)"
box 32 72 "$(last roma E2)"
box 56 96 "$(last Milano E5)"
box 8 120 "$(last venezia E4)"
box 32 120 "$(last Palermo E1)"
box 56 120 "$(last torino E3)"
click 156 316    # Indietro
click 228 316    # Avanti
shot draw-table

# 3. A search: "Isotopie" (GroupBox2 at 8, 184; the key at 254, 40 inside it).
in_page $((8 + 254 + 37)) $((184 + 40 + 12))
shot search

# 4. The calculation grid: twenty headers, each followed by Enter, walk from row header
#    1 to column header 10. Two series with the same step give sums that occur once,
#    twice, ... ten times along the diagonals: every colour of the scale shows.
#    (The headers take digits and backspace only, so the old text is erased by keys.)
tab "$tab2"
in_page $((8 + 10)) $((38 + 12))
for n in 5 9 13 17 21 25 29 33 37 41 3 7 11 15 19 23 27 31 35 39; do
  keys End BackSpace BackSpace
  typed "$n"
  keys Return
done
shot grid

# 5. The method notes.
tab "$tab3"
in_page 150 130
keys ctrl+a
first=1
while IFS= read -r line; do
  [ "$first" ] || keys Return
  first=""
  typed "$line"
done <<'NOTES'
Metodo delle isotopie
Dopo ogni estrazione si segnano gli isotopi del quadro estrazionale e si riportano negli evidenziatori.
Si gioca per tre colpi l'ambo dei due isotopi della stessa posizione, sulle due ruote in cui sono usciti.
NOTES
shot notes

# Closed as a user closes it.
xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4 || true
for _ in $(seq 1 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
