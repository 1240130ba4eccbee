#!/usr/bin/env bash
# What the user sees of the windows that open over the editor, read from the
# screen, under a window manager (openbox) with a compositing manager
# (xcompmgr, when the third argument is "composited") and without one, with
# the bank browser open all the while: the menu bar's File menu, MIDI Setup
# and the quit question must each be painted on the screen (not black, and
# not showing what lay below them). Runs under the X server that with_xvfb.sh
# gives, on empty folders of its own and without a MIDI service.
#   paints_windows.sh RODEV SCREEN_SHOT [composited]
# With RODEV_SHOTS set, the screen pictures (PPM) are left in that folder.
set -u
exe="$1"
screen_shot="$2"
mode="${3:-}"
here=$(dirname "$0")
. "$here/x11_helpers.sh"
use_own_folders_without_midi

pid=""
helpers=()
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  local p
  for p in "${helpers[@]}"; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  rm -rf "$home"
}
trap cleanup EXIT
fail() {
  echo "$1"
  exit 1
}
shots="${RODEV_SHOTS:-$home/shots}"
mkdir -p "$shots"

# The window manager, and the compositing manager when asked for.
start_openbox || fail "openbox did not start"
if [ "$mode" = composited ]; then
  xcompmgr >/dev/null 2>&1 &
  helpers+=($!)
  sleep 1
  kill -0 "${helpers[1]}" 2>/dev/null || fail "xcompmgr did not start"
fi

shot() {
  "$screen_shot" "$shots/$1.ppm" || fail "the screen could not be read"
}

# The window's place on the screen: sets wx, wy, ww, wh.
place_of() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  wx=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p')
  wy=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p')
  ww=$(echo "$info" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')
  wh=$(echo "$info" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p')
}

# Checks that window $2 is painted on the screen, against the picture
# "$1-before" taken before it opened; gives it up to five seconds to be.
check_painted() {
  local name="$1" w="$2" verdict=""
  place_of "$w" || fail "$name: the window is gone"
  for _ in $(seq 1 10); do
    sleep 0.5
    shot "$name"
    verdict=$(python3 "$here/window_painted.py" "$shots/$name-before.ppm" "$shots/$name.ppm" "$wx" "$wy" "$ww" "$wh") \
      && { echo "$name at $wx,$wy ${ww}x$wh: $verdict"; return 0; }
  done
  fail "$name at $wx,$wy ${ww}x$wh is not painted on the screen: $verdict"
}

"$exe" &
pid=$!
wait_for_main_window || fail "no window titled Rodev appeared"

# The bank browser stays open (Ctrl+B), the editor is the active window.
press_in "$main_window" ctrl+b
browser=""
for _ in $(seq 1 100); do
  browser=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Rodev Sondrevik$' 2>/dev/null | head -1)
  [ -n "$browser" ] && break
  sleep 0.1
done
[ -n "$browser" ] || fail "Ctrl+B showed no bank browser"
sleep 1
xdotool windowactivate --sync "$main_window" 2>/dev/null
sleep 0.5

# The menu bar's File menu: a click on its title.
shot menu-before
before=$(visible_windows)
xdotool mousemove --window "$main_window" 20 10 click 1
menu=""
for _ in $(seq 1 50); do
  for w in $(visible_windows); do
    echo "$before" | grep -qx "$w" || menu="$w"
  done
  [ -n "$menu" ] && break
  sleep 0.1
done
[ -n "$menu" ] || fail "a click on File opened no menu"
check_painted menu "$menu"
xdotool key Escape
sleep 0.5
[ -n "$(visible_windows | grep -x "$menu")" ] && fail "Escape left the menu open"

# MIDI Setup (Ctrl+M), closed again as the window manager closes windows.
shot midi-setup-before
press_in "$main_window" ctrl+m
setup=""
for _ in $(seq 1 100); do
  setup=$(xdotool search --all --onlyvisible --pid "$pid" --name '^MIDI Setup$' 2>/dev/null | head -1)
  [ -n "$setup" ] && break
  sleep 0.1
done
[ -n "$setup" ] || fail "Ctrl+M showed no MIDI Setup"
check_painted midi-setup "$setup"
xdotool windowactivate --sync "$setup" 2>/dev/null
xdotool key alt+F4
for _ in $(seq 1 50); do
  [ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name '^MIDI Setup$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -n "$(xdotool search --all --onlyvisible --pid "$pid" --name '^MIDI Setup$' 2>/dev/null)" ] && fail "MIDI Setup did not close"
xdotool windowactivate --sync "$main_window" 2>/dev/null
sleep 0.5

# The quit question, answered No, then Yes.
shot question-before
press_in "$main_window" ctrl+q
question=$(wait_for_dialog 50) || fail "Quit asked nothing"
check_painted question "$question"
press_in "$question" Escape
wait_until_no_dialog 20 || fail "Escape left the quit question open"
alive || fail "the program ended on No"
press_in "$main_window" ctrl+q
question=$(wait_for_dialog 50) || fail "Quit asked nothing the second time"
press_in "$question" Return
wait_for_clean_end "the program did not quit"
exit 0
