#!/usr/bin/env bash
# The combo bank manager as a user meets it, under the X server that with_xvfb.sh
# gives, with the synth simulator on a private JACK dummy server. The user
# puts the editor into combo mode (COMBO on the toolbar), opens the bank
# manager (Ctrl+L), chooses bank row 001 and copies it into the library with
# the upper arrow, chooses another row, then drags the library combo onto the
# bank row 005: the simulator must receive the combo written to slot 5 (index
# 4), and row 005 must then show what row 001 shows. Then Quit from the menu:
# it asks about the combo library, which no file holds, and No lets it go.
set -u
exe="$1"
simulator="$2"
here="$(dirname "$0")"
. "$here/x11_helpers.sh"
. "$here/simulator_helpers.sh"

start_simulator "$simulator"

"$exe" &
pid=$!

wait_for_main_window || fail "no window titled Rodev appeared"
wait_received "f0 01 26 30 f7" || fail "the editor did not put the synth into program mode"
sleep 1

# COMBO on the toolbar: 93, 2 in the editor's client area (80 x 18), which
# is 711 pixels high under the menu bar.
eval "$(xdotool getwindowgeometry --shell "$main_window")"
bar=$((HEIGHT - 711))
xdotool mousemove --sync $((X + 93 + 40)) $((Y + bar + 2 + 9)) click 1
wait_received "f0 01 26 31 f7" || fail "COMBO did not put the synth into combo mode"
sleep 0.5

# Ctrl+L opens the bank manager of the mode: the combo one.
press_in "$main_window" ctrl+l
manager=$(find_window "Rodev Combo Bank Manager") || fail "Ctrl+L showed no combo bank manager"
sleep 0.5

# The window is its menu bar and a client area of 910 x 566. The bank list
# sits at 7, 72, its rows of 18 pixels 20 below its top (frame and heading); the library
# list at 641, 37 with a frame of 1, a heading of 18 and rows of 19.
eval "$(xdotool getwindowgeometry --shell "$manager")"
mbar=$((HEIGHT - 566))
heading=20
bank_row_y() { echo $((Y + mbar + 72 + heading + $1 * 18 + 9)); }
name_x=$((X + 7 + 36 + 40))
echo "manager at $X,$Y size ${WIDTH}x$HEIGHT"

xdotool mousemove --sync "$name_x" "$(bank_row_y 0)" click 1
sleep 1
# The upper arrow (335, 91; 34 x 141) copies the chosen row into the library.
xdotool mousemove --sync $((X + 335 + 17)) $((Y + mbar + 91 + 70)) click 1
sleep 0.5
xdotool mousemove --sync "$name_x" "$(bank_row_y 9)" click 1
sleep 1
[ -n "${SHOT:-}" ] && xwd -silent -id "$manager" > "$SHOT"

# Drag the library's first row onto bank row 005.
before=$(wc -l < "$simdir/received")
lx=$((X + 641 + 50 + 40))
ly=$((Y + mbar + 37 + 1 + 18 + 9))
tx=$name_x
ty=$(bank_row_y 4)
xdotool mousemove --sync "$lx" "$ly" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --sync $((lx + (tx - lx) * step / 10)) $((ly + (ty - ly) * step / 10))
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
sleep 1

written=""
for _ in $(seq 1 50); do
  written=$(tail -n +"$((before + 1))" "$simdir/received" | grep -m1 '^f0 01 26 22 04 ')
  [ -n "$written" ] && break
  sleep 0.1
done
[ -n "$written" ] || fail "the drop sent no combo written to slot 5"
tail -n +"$((before + 1))" "$simdir/received" | grep '^f0 01 26 22 ' | grep -v '^f0 01 26 22 04 ' \
  && fail "the drop wrote another slot too"

# Row 005 now shows the combo of row 001: the same pixels in the name and
# category columns.
xwd -silent -id "$manager" > "$home/after.xwd" || fail "no picture of the bank manager"
[ -n "${SHOT:-}" ] && cp "$home/after.xwd" "$SHOT.after"
cell() { python3 "$here/region_hash.py" "$home/after.xwd" 44 $((mbar + 72 + heading + $1 * 18)) 248 18; }
[ "$(cell 0)" = "$(cell 4)" ] || fail "row 005 does not show the combo dropped on it"
[ "$(cell 0)" != "$(cell 2)" ] || fail "the rows cannot be told apart"

quit_through_menu alt+n
exit 0
