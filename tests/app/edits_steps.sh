#!/usr/bin/env bash
# The sequencer page as a user meets it, under the X server that with_xvfb.sh
# gives, with the synth simulator on a private JACK dummy server and the MIDI
# settings file naming the simulator's ports. The user drags the first step
# of track 1 up: the simulator must receive that step's NRPN with the new
# value. Then the user opens the step entry window with track 1's Edit button
# and plays three notes on the synth's keyboard (the simulator sends their
# note-ons): with Auto Increment on, steps 1-3 take the three notes, and the
# simulator receives their NRPNs.
set -u
exe="$1"
simulator="$2"
. "$(dirname "$0")/x11_helpers.sh"
. "$(dirname "$0")/simulator_helpers.sh"

start_simulator "$simulator"

# True when the simulator received NRPN $1 with value $2 on channel 1: the
# four controller messages 99, 98, 6 and 38 one after the other.
has_nrpn() {
  awk -v want="$(printf 'b0 63 %02x|b0 62 %02x|b0 06 %02x|b0 26 %02x' $(($1 / 128)) $(($1 % 128)) $(($2 / 128)) $(($2 % 128)))" '
    { line[NR] = $0 }
    END {
      for (i = 1; i + 3 <= NR; i++)
        if (line[i] "|" line[i + 1] "|" line[i + 2] "|" line[i + 3] == want) exit 0
      exit 1
    }' "$simdir/received" 2>/dev/null
}

wait_for_nrpn() {
  for _ in $(seq 1 50); do
    has_nrpn "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}

"$exe" &
pid=$!

wait_for_main_window || fail "no window titled Rodev appeared"
sleep 0.5

# Home brings up the editor's sequencer page.
press_in "$main_window" Home
sleep 0.5

# The page lies 23 pixels below the top of the editor's client area, which is
# 1148 x 711 under the menu bar. Track 1 stands at 137, 4 on the page, its
# first step's column 28 pixels wide; one pixel up is one value up, and at 79
# pixels below the track's top the step's value is 70.
eval "$(xdotool getwindowgeometry --shell "$main_window")"
page_x=$X
page_y=$((Y + HEIGHT - 711 + 23))
x=$((page_x + 137 + 14))
echo "window at $X,$Y size ${WIDTH}x$HEIGHT, page at $page_x,$page_y"
xdotool mousemove --sync "$x" $((page_y + 4 + 100)) mousedown 1
for dy in 95 90 85 80 79; do
  xdotool mousemove --sync "$x" $((page_y + 4 + dy))
done
xdotool mouseup 1
wait_for_nrpn 120 70 || fail "the dragged step's NRPN (120 = 70) did not reach the simulator"

# Track 1's Edit button (38, 124 on the page, 60 x 18) opens the step entry window.
xdotool mousemove --sync $((page_x + 38 + 30)) $((page_y + 124 + 9)) click 1
entry=""
for _ in $(seq 1 50); do
  entry=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Sequencer Edit$' 2>/dev/null | head -1)
  [ -n "$entry" ] && break
  sleep 0.1
done
[ -n "$entry" ] || fail "the Edit button opened no step entry window"

# Three notes played on the synth: C1, D1, E1 (48, 50, 52) are the step
# values 96, 100 and 104.
printf '90 30 64\n80 30 40\n90 32 64\n80 32 40\n90 34 64\n80 34 40\n' > "$simdir/send.tmp"
mv "$simdir/send.tmp" "$simdir/send"
wait_for_nrpn 120 96 || fail "the first note did not reach step 1"
wait_for_nrpn 121 100 || fail "the second note did not reach step 2"
wait_for_nrpn 122 104 || fail "the third note did not reach step 3"
has_nrpn 123 106 && fail "a fourth step was written"

# Quit through the File menu, answering Yes.
quit_through_menu
exit 0
