#!/usr/bin/env bash
# Builds Quintavio in Release and starts it. When there is no archive behind the alias
# zentovar (no ODBC data source of that name and no ~/zentovar/zentovar.db), a demo
# archive of random draws is created first.
#   scripts/run.sh [ARGUMENT...]   build and start the program (arguments go to it)
#   scripts/run.sh --install       build the Debian package and install it (with sudo when
#                                  not root): the program in the desktop's menu, its manual
#                                  pages, and the timer that updates the archive after each
#                                  draw evening, enabled for the user who runs the script
set -euo pipefail
cd "$(dirname "$0")/.."
install=false
if [ "${1:-}" = --install ]; then
  install=true
  shift
fi
if $install; then scripts/deps.sh install; else scripts/deps.sh run; fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUINTAVIO_TESTS=OFF -DQUINTAVIO_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"

if ! $install; then
  if ! build/tools/quintavio-archive locate >/dev/null 2>&1; then
    build/tools/quintavio-archive demo
  fi
  exec build/quintavio "$@"
fi

# The package, then apt, which installs it with the packages it depends on.
rm -f build/quintavio_*.deb
(cd build && cpack -G DEB)
debs=(build/quintavio_*.deb)
[ -f "${debs[0]}" ] || { echo "run.sh: cpack made no package in build/" >&2; exit 1; }
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get install -y -q "./${debs[0]}"

# The update timer runs as the user, in the user's own systemd.
timer=quintavio-archive-update.timer
if systemctl --user daemon-reload 2>/dev/null && systemctl --user enable --now "$timer"; then
  echo "The archive is updated after each draw evening ($timer)."
else
  echo "No systemd user session here: enable the update with" \
       "systemctl --user enable --now $timer"
fi
if ! quintavio-archive locate >/dev/null 2>&1; then
  echo "No archive yet: make one with quintavio-archive update (the official history)," \
       "quintavio-archive import FILE, or quintavio-archive demo (random draws)."
fi
echo "Quintavio is installed: start it from the menu, or with quintavio."
