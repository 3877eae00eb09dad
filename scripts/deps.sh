#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Quintavio needs.
#   scripts/deps.sh run    what building and starting the program needs
#   scripts/deps.sh install  that, plus what building its Debian package needs
#   scripts/deps.sh test   that, plus what the test suite drives (X server, window
#                          manager, PostgreSQL with its ODBC driver, RTF readers, a
#                          web server for the update, systemd-analyze)
# Only packages that are missing are installed; sudo is used when not root.
set -euo pipefail

run_pkgs=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  libgl-dev unixodbc unixodbc-dev sqlite3
  fonts-liberation fonts-comic-neue fontconfig
  libsqlite3-dev libarchive-dev libssl3 ca-certificates qt6-translations-l10n
)
test_pkgs=(
  xvfb xauth openbox x11-utils imagemagick
  postgresql postgresql-client odbc-postgresql
  unrtf libreoffice-writer-nogui
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev
  librsvg2-bin xdotool
  python3 openssl systemd
  time lintian poppler-utils
)

# cpack works out the package's dependencies with dpkg-shlibdeps.
install_pkgs=(dpkg-dev)

want=("${run_pkgs[@]}")
case "${1:-run}" in
  test) want+=("${test_pkgs[@]}");;
  install) want+=("${install_pkgs[@]}");;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
