#!/usr/bin/env bash
# The bank browser as a user meets it, under the X server that with_xvfb.sh
# gives, with the synth simulator on a private JACK dummy server and the MIDI
# settings file naming the simulator's ports. The user opens the bank browser
# (Ctrl+B in the editor window), clicks the name of program C006; the
# simulator must see bank select 2, program change 5 and the requests, and
# answer them. The user quits through the File menu; the autosave file must
# then hold the simulator's program in bank C, slot 6.
set -u
exe="$1"
simulator="$2"
. "$(dirname "$0")/x11_helpers.sh"
. "$(dirname "$0")/simulator_helpers.sh"

start_simulator "$simulator"

"$exe" &
pid=$!

wait_for_main_window || fail "no window titled Rodev appeared"

# Ctrl+B shows the bank browser.
press_in "$main_window" ctrl+b
browser=""
for _ in $(seq 1 50); do
  browser=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Rodev Sondrevik$' 2>/dev/null | head -1)
  [ -n "$browser" ] && break
  sleep 0.1
done
[ -n "$browser" ] || fail "Ctrl+B showed no bank browser"
sleep 0.5

# Row 6 of bank C: the lists sit 50 pixels below the menu bar (the window is
# the menu bar and 502 pixels), bank C's list 502 + 5 pixels from the left,
# rows of 18 pixels; the click is on the name column.
eval "$(xdotool getwindowgeometry --shell "$browser")"
bar=$((HEIGHT - 502))
x=$((X + 5 + 502 + 36 + 50))
y=$((Y + bar + 50 + 5 * 18 + 9))
echo "browser at $X,$Y size ${WIDTH}x$HEIGHT, click at $x,$y"
xdotool mousemove --sync "$x" "$y" click 1

request="f0 01 26 05 02 05 f7"
for _ in $(seq 1 50); do
  grep -qx "$request" "$simdir/received" 2>/dev/null && break
  sleep 0.1
done
grep -qx "b0 20 02" "$simdir/received" || fail "no bank select 2 reached the simulator"
grep -qx "c0 05" "$simdir/received" || fail "no program change 5 reached the simulator"
[ "$(grep -cx "$request" "$simdir/received")" -ge 1 ] || fail "the program was not requested"
before=$(cat "$simdir/replies")
[ "$before" -ge 1 ] || fail "the simulator did not answer"
sleep 1

# Quit through the File menu's Quit, answering Yes.
quit_through_menu

"$simulator" check "$XDG_CONFIG_HOME/Rodev/Rodev4.dat" "$simdir" 2 5 || fail "Rodev4.dat lacks the simulator's program C006"
exit 0
