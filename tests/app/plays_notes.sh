#!/usr/bin/env bash
# Notes from the computer keyboard as a user plays them, under the X server
# that xvfb-run gives, with the synth simulator on a private JACK dummy server
# and the MIDI settings file naming the simulator's ports. In the bank browser
# the user holds "z", moves the octave up with "p" and lets "z" go: the
# simulator must receive the note-on and a note-off of the same note on the
# same channel. Then the user holds "x" and closes the bank browser with
# Ctrl+W: the note must end although the key is still down. Last, the user
# opens the V-Piano (Ctrl+P) and clicks its leftmost key.
set -u
exe="$1"
simulator="$2"
. "$(dirname "$0")/x11_helpers.sh"

home=$(mktemp -d)
simdir="$home/sim"
mkdir -p "$simdir"
export HOME="$home"
export XDG_CONFIG_HOME="$home/config"
export XDG_DATA_HOME="$home/data"
export RODEV_MIDI_API=jack

pid=""
"$simulator" serve "$simdir" &
simpid=$!
cleanup() {
  xdotool keyup z keyup x 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  touch "$simdir/stop"
  for _ in $(seq 1 50); do
    kill -0 "$simpid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$simpid" 2>/dev/null
  wait "$simpid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

fail() {
  echo "$1"
  [ -f "$simdir/received" ] && { echo "the simulator received:"; cat "$simdir/received"; }
  exit 1
}

# Waits up to $2 tenths of a second for the line $1 among the simulator's messages.
wait_for_message() {
  for _ in $(seq 1 "$2"); do
    grep -qx "$1" "$simdir/received" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

for _ in $(seq 1 150); do
  [ -s "$simdir/server" ] && break
  kill -0 "$simpid" 2>/dev/null || fail "the simulator did not start"
  sleep 0.1
done
[ -s "$simdir/server" ] || fail "no JACK server for the simulator"
JACK_DEFAULT_SERVER=$(cat "$simdir/server")
export JACK_DEFAULT_SERVER

# The MIDI settings: the synth's input and output by the simulator's names.
mkdir -p "$XDG_CONFIG_HOME/Rodev"
printf '0\n0\n0\nSynth Sim Out:MIDI Out\n\nSynth Sim In:MIDI In\noff\non\noff\n' > "$XDG_CONFIG_HOME/Rodev/kvrmidT4.ini"

"$exe" &
pid=$!

wait_for_main_window || fail "no window titled Rodev appeared"
press_in "$main_window" ctrl+b
browser=""
for _ in $(seq 1 50); do
  browser=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Rodev Sondrevik$' 2>/dev/null | head -1)
  [ -n "$browser" ] && break
  sleep 0.1
done
[ -n "$browser" ] || fail "Ctrl+B showed no bank browser"
sleep 0.5

# Hold z (C1, note 36 = 24h, velocity 100 = 64h, channel 1), octave up, let go.
xdotool windowfocus --sync "$browser"
xdotool keydown z
wait_for_message "90 24 64" 50 || fail "holding z played no note C1"
xdotool key p
sleep 0.3
grep -q "^80 " "$simdir/received" && fail "the note ended while z was held"
xdotool keyup z
wait_for_message "80 24 64" 50 || fail "letting z go did not end note 36 on channel 1"
grep -q "^80 30 " "$simdir/received" && fail "a note-off went to the new octave's note"
[ "$(grep -c "^80 " "$simdir/received")" = 1 ] || fail "more than one note-off"

# Hold x (D2 now, note 50 = 32h) and close the bank browser: the program no
# longer sees the key, so the note ends.
xdotool windowfocus --sync "$browser"
xdotool keydown x
wait_for_message "90 32 64" 50 || fail "holding x played no note D2"
xdotool key --clearmodifiers ctrl+w
wait_for_message "80 32 64" 50 || fail "closing the window with x held left note 50 sounding"
xdotool keyup x

# The V-Piano from the bank browser's menus: Ctrl+P.
press_in "$main_window" ctrl+b
sleep 0.5
press_in "$browser" ctrl+p
piano=""
for _ in $(seq 1 50); do
  piano=$(xdotool search --all --onlyvisible --pid "$pid" --name '^V-Piano$' 2>/dev/null | head -1)
  [ -n "$piano" ] && break
  sleep 0.1
done
[ -n "$piano" ] || fail "Ctrl+P showed no V-Piano"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$piano")"
# The keyboard lies at 70, 11 in the window; its leftmost key is C1.
xdotool mousemove --sync $((X + 75)) $((Y + 11 + 80)) click 1
wait_for_message "80 24 00" 50 || fail "a click on the V-Piano's leftmost key did not play and end C1"
[ "$(grep -cx "90 24 64" "$simdir/received")" = 2 ] || fail "the V-Piano's click sent no note-on of C1"
exit 0
