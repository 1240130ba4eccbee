#!/usr/bin/env bash
# Snapshots as a user takes them, under the X server that with_xvfb.sh gives, with
# the synth simulator on a private JACK dummy server. The synth moves the Glide
# knob of layer A (NRPN 3) to 10, the user takes a snapshot (Ctrl+A), the synth
# moves it to 100, the user takes a second one. In the Snapshots window
# (Ctrl+Shift+Alt+A) a click on the first row's "Send" must reach the
# simulator as a program edit buffer holding 10, one on the second row as one
# holding 100. Then Quit from the menu: it asks about the snapshots, which no
# file holds, and No lets the program go.
set -u
exe="$1"
simulator="$2"
edit_byte="$3"
here="$(dirname "$0")"
. "$here/x11_helpers.sh"
. "$here/simulator_helpers.sh"

start_simulator "$simulator"

"$exe" &
pid=$!

wait_for_main_window || fail "no window titled Rodev appeared"
wait_received "f0 01 26 30 f7" || fail "the editor did not put the synth into program mode"
wait_received "f0 01 26 06 f7" || fail "the editor did not ask for the program edit buffer"
sleep 1

glide_to() {
  synth_sends "b0 63 00" "b0 62 03" "b0 06 00" "b0 26 $1" || fail "the simulator did not send"
  sleep 0.5
}
glide_to 0a
press_in "$main_window" ctrl+a
sleep 0.3
glide_to 64
press_in "$main_window" ctrl+a
sleep 0.3

press_in "$main_window" ctrl+shift+alt+a
snap=$(find_window "Snapshots") || fail "Ctrl+Shift+Alt+A showed no Snapshots window"
sleep 0.5
[ -n "${RODEV_SHOTS:-}" ] && xwd -silent -id "$snap" > "$RODEV_SHOTS/snapshots.xwd"

# The "Send" cell of a row: the list at 8, 33 (371 wide), the column the last
# 55 pixels; rows 20 pixels high under the heading row.
eval "$(xdotool getwindowgeometry --shell "$snap")"
# Waits up to ten seconds for the dump the click sends: a busy machine can
# take longer than a second to get it to the simulator.
send_row() {
  local before glide=""
  before=$(wc -l < "$simdir/received")
  xdotool mousemove --sync $((X + 8 + 371 - 28)) $((Y + 33 + 34 + 20 * $1)) click 1
  for _ in $(seq 1 100); do
    glide=$(tail -n +"$((before + 1))" "$simdir/received" | "$edit_byte" 3 | tail -1)
    [ -n "$glide" ] && break
    sleep 0.1
  done
  echo "$glide"
}
first=$(send_row 0)
[ "$first" = 10 ] || fail "the first snapshot reached the simulator with Glide '$first', not 10"
second=$(send_row 1)
[ "$second" = 100 ] || fail "the second snapshot reached the simulator with Glide '$second', not 100"
echo "snapshots sent: Glide $first, then $second"

quit_through_menu alt+n
exit 0
