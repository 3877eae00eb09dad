#!/usr/bin/env bash
# Checks one kind of desktop-integration file with the tool made for it.
#   validate.sh desktop FILE      desktop-file-validate
#   validate.sh metainfo FILE     appstreamcli validate --no-net (warnings fail too)
#   validate.sh manpages FILE...  groff with every warning, which must print nothing
#   validate.sh fonts FILE        the font aliases, through fontconfig's own matching
#   validate.sh systemd TOOL UNIT...  systemd-analyze verify of user units, with the bare
#                                 command name replaced by TOOL, the built program
# Exits 77 (skipped) when the tool is not installed.
set -euo pipefail

need() {
  command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed (scripts/deps.sh test)"; exit 77; }
}

kind=$1; shift
case $kind in
desktop)
  need desktop-file-validate
  # It prints hints and errors alike and fails only on errors: any output is a fault.
  out=$(desktop-file-validate "$1" 2>&1) || { echo "$out"; exit 1; }
  [ -z "$out" ] || { echo "$out"; exit 1; }
  ;;
metainfo)
  need appstreamcli
  appstreamcli validate --no-net --explain "$1"
  ;;
manpages)
  need groff
  for page in "$@"; do
    out=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$out" ] || { echo "$page: $out"; exit 1; }
  done
  ;;
systemd)
  need systemd-analyze
  tool=$(readlink -f "$1"); shift
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # systemd finds "quintavio-archive" in /usr/bin or /usr/local/bin once installed; here
  # the built program stands in for it.
  for unit in "$@"; do
    sed "s|^ExecStart=quintavio-archive |ExecStart=$tool |" "$unit" >"$tmp/$(basename "$unit")"
  done
  export XDG_RUNTIME_DIR=$tmp
  out=$(cd "$tmp" && systemd-analyze verify --user --man=no ./*.service ./*.timer 2>&1) || { echo "$out"; exit 1; }
  [ -z "$out" ] || { echo "$out"; exit 1; }
  ;;
fonts)
  need fc-match
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # The system's configuration with ours read first, as its place in conf.d puts it
  # before the generic rules; and without ours, to show what it changes.
  cat >"$tmp/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">$(readlink -f "$1")</include>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <cachedir>$tmp/cache</cachedir>
</fontconfig>
CONF
  status=0
  while IFS='|' read -r asked wanted; do
    got=$(FONTCONFIG_FILE="$tmp/fonts.conf" fc-match -f '%{family[0]}' "$asked" 2>&1)
    if [ "$got" = "$wanted" ]; then
      echo "ok: $asked -> $got"
    elif ! fc-list -q "$wanted"; then
      echo "SKIP: the font $wanted is not installed"; exit 77
    else
      echo "FAIL: $asked -> $got, expected $wanted"; status=1
    fi
  done <<'CASES'
MS Sans Serif|Liberation Sans
MS Sans Serif:bold|Liberation Sans
Arial|Liberation Sans
Comic Sans MS|Comic Neue
CASES
  exit $status
  ;;
*)
  echo "validate.sh: unknown kind $kind" >&2; exit 2 ;;
esac
