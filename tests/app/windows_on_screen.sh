#!/usr/bin/env bash
# Runs the windows-on-screen test program on the X server that with_xvfb.sh
# gives, under a window manager (openbox, which frames and places windows)
# and a compositing manager (xcompmgr, so that the splash needs no notice).
#   windows_on_screen.sh TEST_PROGRAM SCREEN_SIZE   (as 1366x768)
set -u
exe="$1"
export RODEV_TEST_SCREEN="$2"
export QT_QPA_PLATFORM=xcb
. "$(dirname "$0")/x11_helpers.sh"
helpers=()
cleanup() {
  local p
  for p in "${helpers[@]}"; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
}
trap cleanup EXIT

if ! start_openbox; then
  echo "openbox did not start"
  exit 1
fi
xcompmgr >/dev/null 2>&1 &
helpers+=($!)
sleep 1

"$exe"
