#!/usr/bin/env bash
# Program Genetics as a user meets it, under the X server that xvfb-run
# gives, with the synth simulator on a private JACK dummy server. The user
# opens the bank browser (Ctrl+B), the genetics window from it (Ctrl+G),
# chooses "Morph", clicks the mother A001 and the father A002 (each is
# auditioned), then clicks kid 011: the simulator must receive exactly that
# kid as its program edit buffer. "Close" (Ctrl+W) then hides the genetics
# window without asking whether to quit, and the program runs on.
set -u
exe="$1"
simulator="$2"
expected_kid="$3"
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
  [ -f "$simdir/received" ] && { echo "the simulator received:"; cut -c1-80 "$simdir/received"; }
  exit 1
}

# Waits up to five seconds for a visible window of the program with that title.
find_window() {
  local w=""
  for _ in $(seq 1 50); do
    w=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to five seconds for that many lines equal to $1 in what the simulator received.
wait_received() {
  for _ in $(seq 1 50); do
    [ "$(grep -cxF "$1" "$simdir/received" 2>/dev/null)" -ge "$2" ] && return 0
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

mkdir -p "$XDG_CONFIG_HOME/Rodev"
printf '0\n0\n0\nSynth Sim Out:MIDI Out\n\nSynth Sim In:MIDI In\noff\non\noff\n' > "$XDG_CONFIG_HOME/Rodev/kvrmidT4.ini"

"$exe" &
pid=$!

wait_for_main_window || fail "no window titled Rodev appeared"
press_in "$main_window" ctrl+b
browser=$(find_window "Rodev Sondrevik") || fail "Ctrl+B showed no bank browser"
sleep 0.5
press_in "$browser" ctrl+g
genetics=$(find_window "Program Genetics") || fail "Ctrl+G in the bank browser showed no genetics window"
sleep 0.5

# The window is the menu bar and the 889 x 505 client below it.
eval "$(xdotool getwindowgeometry --shell "$genetics")"
top=$((Y + HEIGHT - 505))
left=$X
click() {
  xdotool mousemove --sync $((left + $1)) $((top + $2)) click 1
  sleep 0.3
}
click 123 13                 # "Morph"
click 120 $((72 + 8))        # mother: row 001 of the first parent list
click 354 $((72 + 16 + 8))   # father: row 002 of the second
expected=$("$expected_kid" 10) || fail "no expected dumps"
mother=$(sed -n 1p <<<"$expected")
father=$(sed -n 2p <<<"$expected")
kid=$(sed -n 3p <<<"$expected")
wait_received "$mother" 1 || fail "the mother A001 was not auditioned"
wait_received "$father" 1 || fail "the father A002 was not auditioned"

# Kid 011: the kid list's heading is 18 pixels, its rows 16.
click 350 $((193 + 18 + 10 * 16 + 8))
wait_received "$kid" 1 || fail "the simulator did not receive kid 011 as its edit buffer"
[ "$(tail -1 "$simdir/received")" = "$kid" ] || fail "kid 011 was not the last message the simulator received"

# "Close" hides the genetics window; nothing asks whether to quit.
press_in "$genetics" ctrl+w
sleep 0.5
[ -z "$(find_dialog)" ] || fail "Close in the genetics window asked a question"
xdotool search --all --onlyvisible --pid "$pid" --name '^Program Genetics$' >/dev/null 2>&1 && fail "Close left the genetics window shown"
alive || fail "Close ended the program"
exit 0
