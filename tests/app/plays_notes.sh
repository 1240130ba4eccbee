#!/usr/bin/env bash
# Notes from the computer keyboard as a user plays them, under the X server
# that with_xvfb.sh gives, with the synth simulator on a private JACK dummy server
# and the MIDI settings file naming the simulator's ports. In the bank browser
# the user holds "z", moves the octave up with "p" and lets "z" go: the
# simulator must receive the note-on and a note-off of the same note on the
# same channel. Then the user holds "x" and closes the bank browser with
# Ctrl+W: the note must end although the key is still down. Then the user
# opens the V-Piano (Ctrl+P) and clicks its leftmost key; holds that key and
# opens the Write dialog (Ctrl+W): the note must end then, and once. Last, the
# mouse holds a key while the note key x plays: each ends only its own note.
set -u
exe="$1"
simulator="$2"
. "$(dirname "$0")/x11_helpers.sh"
. "$(dirname "$0")/simulator_helpers.sh"

start_simulator "$simulator"
open_bank_browser

# Hold z (C1, note 36 = 24h, velocity 100 = 64h, channel 1), octave up, let go.
xdotool windowfocus --sync "$browser"
xdotool keydown z
wait_received "90 24 64" || fail "holding z played no note C1"
xdotool key p
sleep 0.3
grep -q "^80 " "$simdir/received" && fail "the note ended while z was held"
xdotool keyup z
wait_received "80 24 64" || fail "letting z go did not end note 36 on channel 1"
grep -q "^80 30 " "$simdir/received" && fail "a note-off went to the new octave's note"
[ "$(grep -c "^80 " "$simdir/received")" = 1 ] || fail "more than one note-off"

# Hold x (D2 now, note 50 = 32h) and close the bank browser: the program no
# longer sees the key, so the note ends.
xdotool windowfocus --sync "$browser"
xdotool keydown x
wait_received "90 32 64" || fail "holding x played no note D2"
xdotool key --clearmodifiers ctrl+w
wait_received "80 32 64" || fail "closing the window with x held left note 50 sounding"
xdotool keyup x

# The V-Piano from the bank browser's menus: Ctrl+P.
press_in "$main_window" ctrl+b
sleep 0.5
press_in "$browser" ctrl+p
piano=$(find_window "V-Piano") || fail "Ctrl+P showed no V-Piano"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$piano")"
# The keyboard lies at 70, 11 in the window; its leftmost key is C1.
xdotool mousemove --sync $((X + 75)) $((Y + 11 + 80)) click 1
wait_received "80 24 00" || fail "a click on the V-Piano's leftmost key did not play and end C1"
[ "$(grep -cx "90 24 64" "$simdir/received")" = 2 ] || fail "the V-Piano's click sent no note-on of C1"

# Hold the key and open the Write dialog with Ctrl+W: the dialog takes the
# mouse, so the note ends as it opens; the release goes to the dialog.
xdotool mousemove --sync $((X + 75)) $((Y + 11 + 80)) mousedown 1
for _ in $(seq 1 50); do
  [ "$(grep -cx "90 24 64" "$simdir/received")" = 3 ] && break
  sleep 0.1
done
[ "$(grep -cx "90 24 64" "$simdir/received")" = 3 ] || fail "holding the V-Piano's key played nothing"
# (No --clearmodifiers: it would let the mouse button go first.)
xdotool key ctrl+w
write=$(wait_for_dialog 50) || fail "Ctrl+W in the V-Piano opened no Write dialog"
for _ in $(seq 1 50); do
  [ "$(grep -cx "80 24 00" "$simdir/received")" = 2 ] && break
  sleep 0.1
done
[ "$(grep -cx "80 24 00" "$simdir/received")" = 2 ] || fail "the held V-Piano key hung when the Write dialog opened"
xdotool mouseup 1
press_in "$write" Escape
wait_until_no_dialog 50 || fail "the Write dialog stayed open"
sleep 0.3
[ "$(grep -c "^80 " "$simdir/received")" = 4 ] || fail "a stray note-off after the dialog closed"

# Two sources at once: the mouse holds G1 (key 7, left edge 72: note 43 =
# 2Bh) and the note key x plays D2 (note 50 = 32h, at the octave p chose)
# meanwhile. Letting the mouse go ends G1 only; letting x go ends D2; one
# note-off each.
count() { grep -cx "$1" "$simdir/received"; }
xdotool windowfocus --sync "$piano"
xdotool mousemove --sync $((X + 70 + 76)) $((Y + 11 + 80)) mousedown 1
wait_received "90 2b 64" || fail "holding the V-Piano's G1 played nothing"
xdotool keydown x
for _ in $(seq 1 50); do
  [ "$(count "90 32 64")" = 2 ] && break
  sleep 0.1
done
[ "$(count "90 32 64")" = 2 ] || fail "x held over the V-Piano played no D2"
xdotool mouseup 1
wait_received "80 2b 00" || fail "letting the mouse go did not end G1"
sleep 0.3
[ "$(grep -c "^80 32 " "$simdir/received")" = 1 ] || fail "letting the mouse go ended the note key's D2 too"
xdotool keyup x
for _ in $(seq 1 50); do
  [ "$(count "80 32 64")" = 2 ] && break
  sleep 0.1
done
[ "$(count "80 32 64")" = 2 ] || fail "letting x go did not end D2"
sleep 0.3
[ "$(grep -c "^80 " "$simdir/received")" = 6 ] || fail "a note-off that ended no note-on"
exit 0
