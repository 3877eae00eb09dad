# Sourced by the scripts that make the pictures of the user guide: Quintavio and
# quintavio-archive built when missing, then the program started in a temporary home
# under an X server of its own, both ended (and the home removed) when the script exits.
# The caller is at the project's top folder.
# shellcheck shell=bash

# need_tools NAME TOOL...: ends the script, saying so as NAME, when a tool is missing.
need_tools() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing (scripts/deps.sh test)" >&2; exit 1; }
  done
}

# build_programs BUILD_DIR: configures and builds quintavio and quintavio-archive there when
# either is missing; sets `build` to the folder's full path.
build_programs() {
  build=$1
  if [ ! -x "$build/quintavio" ] || [ ! -x "$build/tools/quintavio-archive" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUINTAVIO_TESTS=OFF -DQUINTAVIO_BENCH=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target quintavio quintavio-archive
  fi
  build=$(readlink -f "$build")
}

# start_session PREFIX: a temporary folder `tmp` (/tmp/PREFIX.XXXXXX), the X server, and
# the environment of a temporary home in it: the program sees no archive and no ODBC
# data source of the user's.
start_session() {
  tmp=$(mktemp -d "/tmp/$1.XXXXXX")
  app_pid=""
  # shellcheck source=xvfb.sh
  . scripts/xvfb.sh
  trap end_session EXIT
  start_xvfb
  export HOME=$tmp/home ODBCINI=$tmp/home/.odbc.ini ODBCSYSINI=$tmp/odbc
  export XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
  mkdir -p "$HOME" "$ODBCSYSINI" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

end_session() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$tmp"
}

# window_id PATTERN [PID]: the id of the first window whose name matches PATTERN, waited
# for up to ten seconds (and no longer than the process PID runs); empty when none came.
window_id() {
  local id="" _
  for _ in $(seq 1 100); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    [ -z "${2:-}" ] || kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}

# start_quintavio NAME: starts the program in the home (where the grabber's default file
# lands, never in the project), its output in $tmp/app.log; sets `wid` to its main window
# and `ox`, `oy` to the corner of that window's client area (xwininfo gives the client's
# own corner; xdotool's geometry counts the frame twice). Ends the script, saying so as
# NAME, when the window does not come.
start_quintavio() {
  cd "$HOME" || exit 1
  "$build/quintavio" >"$tmp/app.log" 2>&1 &
  app_pid=$!
  wid=$(window_id '^Quintavio  Utilty' "$app_pid")
  if [ -z "$wid" ]; then
    cat "$tmp/app.log" >&2
    if kill -0 "$app_pid" 2>/dev/null; then
      echo "$1: the window did not appear" >&2
    else
      echo "$1: quintavio ended" >&2
    fi
    exit 1
  fi
  sleep 0.5
  # shellcheck disable=SC2034 # ox and oy are for the caller
  read -r ox oy < <(xwininfo -id "$wid" | awk -F: '/Absolute upper-left X/{x=$2} /Absolute upper-left Y/{y=$2} END{print x+0, y+0}')
}
