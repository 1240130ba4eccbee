#!/usr/bin/env bash
# Program Genetics as a user meets it, under the X server that with_xvfb.sh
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

. "$(dirname "$0")/simulator_helpers.sh"
start_simulator "$simulator"

# Waits up to ten seconds for $2 lines equal to $1 in what the simulator received.
wait_received() {
  for _ in $(seq 1 100); do
    [ "$(grep -cxF "$1" "$simdir/received" 2>/dev/null)" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

open_bank_browser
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
