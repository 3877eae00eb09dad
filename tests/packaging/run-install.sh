#!/usr/bin/env bash
# scripts/run.sh --install, run on a copy of the scripts with the commands it drives
# replaced by recorders: it builds the Debian package with cpack, hands that package to
# apt-get install, enables the update timer in the user's systemd, and does not start the
# program. (The package itself is checked by deb-install.sh.)
#   run-install.sh SOURCE_DIR
set -euo pipefail
src=$(readlink -f "$1")
tmp=$(mktemp -d /tmp/quintavio-run-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; echo "--- commands run:"; cat "$tmp/calls"; exit 1; }

mkdir -p "$tmp/repo/scripts" "$tmp/repo/build/tools" "$tmp/bin"
cp "$src/scripts/run.sh" "$src/scripts/deps.sh" "$tmp/repo/scripts/"
: >"$tmp/calls"
recorder() { # NAME [BODY]: a command that writes its name and arguments to the log
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n%s\n' "$1" "$tmp/calls" "${2:-}" >"$3"
  chmod +x "$3"
}
for c in cmake apt-get systemctl; do recorder "$c" "" "$tmp/bin/$c"; done
recorder cpack 'touch quintavio_1.0_amd64.deb' "$tmp/bin/cpack"
recorder sudo 'exec "$@"' "$tmp/bin/sudo"
printf '#!/bin/sh\necho "install ok installed"\n' >"$tmp/bin/dpkg-query"
chmod +x "$tmp/bin/dpkg-query"
recorder quintavio-archive 'exit 1' "$tmp/bin/quintavio-archive"
recorder build/quintavio "" "$tmp/repo/build/quintavio"
recorder build/tools/quintavio-archive '[ "$1" != locate ]' "$tmp/repo/build/tools/quintavio-archive"

PATH=$tmp/bin:$PATH bash "$tmp/repo/scripts/run.sh" --install >"$tmp/out" 2>&1 \
  || { cat "$tmp/out"; fail "run.sh --install failed"; }
cat "$tmp/out"
grep -qx 'cpack -G DEB' "$tmp/calls" || fail "no Debian package was built"
grep -Eqx 'apt-get install( -[a-z]+)* \./build/quintavio_1\.0_amd64\.deb' "$tmp/calls" \
  || fail "the package was not installed with apt-get"
grep -qx 'systemctl --user enable --now quintavio-archive-update.timer' "$tmp/calls" \
  || fail "the update timer was not enabled"
! grep -q '^build/' "$tmp/calls" || fail "the program from the build folder was run"
echo "PASS"
