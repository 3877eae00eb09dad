#!/usr/bin/env bash
# Builds the Debian package from a configured and built build folder, unpacks it into a
# clean root, creates a demo archive with the unpacked quintavio-archive in a temporary
# home, starts the unpacked quintavio on the X server of $DISPLAY and waits for its
# window; then closes the window as a user would and expects a clean exit.
#   deb-install.sh BUILD_DIR
# Exits 77 (skipped) when there is no X server or a needed tool is missing.
set -euo pipefail
build=$(readlink -f "$1")

[ -n "${DISPLAY:-}" ] || { echo "SKIP: DISPLAY is not set (scripts/test.sh starts Xvfb)"; exit 77; }
for tool in cpack dpkg-deb dpkg-shlibdeps xwininfo xdotool lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/deps.sh test)"; exit 77; }
done

tmp=$(mktemp -d /tmp/quintavio-deb.XXXXXX)
app_pid=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# 1. The package, built into the temporary folder (the build folder is not touched).
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log"; fail "cpack could not build the package"; }
debs=("$tmp"/pkg/quintavio_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no quintavio_*.deb"
deb=${debs[0]}
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# 2. Its control data: the libraries found in the binaries and the declared packages.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for want in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6network6 libarchive13 libssl3 ca-certificates \
            fonts-liberation fonts-comic-neue; do
  grep -Eq "(^|, )$want( |,|$)" <<<"$depends" || fail "Depends lacks $want"
done

# 2b. Debian's own checks of the package: no error may be reported (warnings shown).
lintian --fail-on error --allow-root "$deb" >"$tmp/lintian.log" 2>&1 \
  || { cat "$tmp/lintian.log"; fail "lintian reports errors in the package"; }
cat "$tmp/lintian.log"

# 3. Unpacked into a clean root: every file the desktop needs is in its place.
root=$tmp/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/quintavio usr/bin/quintavio-archive \
         usr/share/applications/quintavio.desktop \
         usr/share/metainfo/io.github.quintavio.Quintavio.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/quintavio.svg \
         usr/share/icons/hicolor/48x48/apps/quintavio.png \
         usr/share/man/man1/quintavio-archive.1.gz \
         usr/share/doc/quintavio/copyright usr/share/doc/quintavio/changelog.gz \
         usr/lib/systemd/user/quintavio-archive-update.service \
         usr/lib/systemd/user/quintavio-archive-update.timer \
         usr/share/fontconfig/conf.avail/35-quintavio-fonts.conf; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done
[ "$(readlink "$root/etc/fonts/conf.d/35-quintavio-fonts.conf")" = \
  /usr/share/fontconfig/conf.avail/35-quintavio-fonts.conf ] \
  || fail "/etc/fonts/conf.d/35-quintavio-fonts.conf does not lead to the font aliases"

# 4. A demo archive in a home of its own; no ODBC data source can be seen.
export HOME=$tmp/home ODBCINI=$tmp/home/.odbc.ini ODBCSYSINI=$tmp/odbc
mkdir -p "$HOME" "$ODBCSYSINI"
"$root/usr/bin/quintavio-archive" demo || fail "quintavio-archive demo failed"
[ -s "$HOME/zentovar/zentovar.db" ] || fail "the demo made no ~/zentovar/zentovar.db"

# 5. The installed program shows its window, titled as the program's caption begins.
"$root/usr/bin/quintavio" >"$tmp/app.log" 2>&1 &
app_pid=$!
wid=""
for _ in $(seq 1 150); do
  kill -0 "$app_pid" 2>/dev/null || { cat "$tmp/app.log"; fail "quintavio ended before showing its window"; }
  wid=$(xwininfo -root -tree | awk '/"Quintavio  Utilty/ && !w { w = $1 } END { print w }')
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { cat "$tmp/app.log"; fail "no window titled \"Quintavio  Utilty...\" appeared"; }
echo "window $wid: $(xwininfo -id "$wid" | awk -F'"' '/xwininfo:/ { print $2 }')"

# 6. Closed through the window manager, the program ends by itself with status 0.
xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4 2>/dev/null || true
status=""
for _ in $(seq 1 100); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "quintavio did not end when its window was closed"
app_pid=""
[ "$status" -eq 0 ] || { cat "$tmp/app.log"; fail "quintavio ended with status $status"; }
echo "ok: the packaged program started on the demo archive and closed cleanly"
