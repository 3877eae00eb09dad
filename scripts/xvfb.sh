# Sourced by the test script: starts an X server (Xvfb) with a window manager
# (openbox), so that tests which need a real screen and real window frames have one.
start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  # The server must be running and answer on its display; otherwise the screen tests
  # would skip or fail for a reason far from here.
  if ! kill -0 "$XVFB_PID" 2>/dev/null || [ ! -e "/tmp/.X11-unix/X$n" ] \
      || ! DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
    echo "xvfb.sh: the X server (Xvfb :$n) did not start" >&2
    kill "$XVFB_PID" 2>/dev/null || true
    unset XVFB_PID
    return 1
  fi
  export DISPLAY=":$n"
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  sleep 0.5
}
stop_xvfb() {
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
