#!/usr/bin/env bash
# The program bank manager as a user meets it, under the X server that
# with_xvfb.sh gives, with the synth simulator on a private JACK dummy server.
# The user opens the manager from the editor window (Ctrl+L), shows bank B,
# fills the library from it (Librarian > Load From User Bank Data, answered
# No: every program into "Library (Not Assigned)"), then:
#  - drags library program 001 onto bank row B010: the simulator must receive
#    exactly that program written into bank B, slot 10;
#  - selects library programs 002 to 004 and drags them onto B021, answering
#    No to the question: nothing more may reach the simulator.
# Quitting through the menu asks about the program library, which no file
# holds; after No the autosave file must hold the library program in B010
# and the factory programs in B021 to B023.
set -u
exe="$1"
simulator="$2"
expected="$3"
. "$(dirname "$0")/x11_helpers.sh"
. "$(dirname "$0")/simulator_helpers.sh"

start_simulator "$simulator"

writes() {
  grep -c '^f0 01 26 02 ' "$simdir/received" 2>/dev/null
}

start_editor
press_in "$main_window" ctrl+l
manager=$(find_window "Rodev Program Bank Manager") || fail "Ctrl+L in the editor window showed no bank manager"
sleep 0.5

# The window is the menu bar and the 910 x 566 client below it.
eval "$(xdotool getwindowgeometry --shell "$manager")"
bar=$((HEIGHT - 566))
left=$X
top=$((Y + bar))
echo "bank manager at $X,$Y size ${WIDTH}x$HEIGHT"
point() {
  xdotool mousemove --sync $((left + $1)) $((top + $2))
}
click() {
  point "$1" "$2"
  xdotool click "${3:-1}"
  sleep 0.3
}
# Drags from one point of the client to another in small steps, as a hand does.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  point "$x0" "$y0"
  xdotool mousedown 1
  for i in $(seq 1 20); do
    xdotool mousemove $((left + x0 + (x1 - x0) * i / 20)) $((top + y0 + (y1 - y0) * i / 20))
    sleep 0.03
  done
  # The last step ended on the target: a synced move there would wait for a
  # motion that never comes.
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}
# Clicks a button of the question box: 0 Cancel, 1 OK, 2 No.
answer() {
  local question
  question=$(wait_for_dialog 50) || fail "$2 asked nothing"
  eval "$(xdotool getwindowgeometry --shell "$question")"
  case "$1" in
    0) xdotool mousemove --sync $((X + 80)) $((Y + 69)) click 1 ;;
    2) xdotool mousemove --sync $((X + 167)) $((Y + 69)) click 1 ;;
    *) xdotool mousemove --sync $((X + 254)) $((Y + 69)) click 1 ;;
  esac
  wait_until_no_dialog 30 || fail "the question of $2 stayed open"
  sleep 0.3
}

# Bank B; the library's first category is shown, empty.
click 120 78
# Librarian > Load From User Bank Data, the menu's last item but one.
xdotool mousemove --sync $((left + 116)) $((Y + bar / 2)) click 1
sleep 0.5
xdotool key Up Up Return
answer 2 "Load From User Bank Data"

# Rows: the bank list's heading is 20 pixels and its rows 18, from top 89;
# the library list's frame 1 and heading 18 and its rows as tall as its font
# needs (19 in Liberation Sans), from top 37.
bank_row() { echo $((89 + 20 + $1 * 18 + 9)); }
library_row() { echo $((37 + 1 + 18 + $1 * 19 + 9)); }

# Library program 001 onto B010: written at once, without a question.
want=$("$expected" write 0 9) || fail "no expected dump"
drag 750 "$(library_row 0)" 100 "$(bank_row 9)"
wait_received "$want" || fail "the simulator did not receive library program 001 written into B010"
[ -z "$(find_dialog)" ] || fail "a drop of one program asked a question"
[ "$(writes)" = 1 ] || fail "the drop wrote more than one program"

# Library programs 002 to 004 onto B021, answered No: nothing written.
click 750 "$(library_row 1)"
point 750 "$(library_row 3)"
xdotool keydown shift click 1 keyup shift
sleep 0.3
drag 750 "$(library_row 2)" 100 "$(bank_row 20)"
answer 2 "a drop of three programs"
sleep 1
[ "$(writes)" = 1 ] || fail "answered No, the drop of three programs still wrote to the synth"

quit_through_menu alt+n

autosave="$XDG_CONFIG_HOME/Rodev/Rodev4.dat"
"$expected" check "$autosave" 9 0 || fail "B010 does not hold library program 001"
for slot in 20 21 22; do
  "$expected" check "$autosave" "$slot" "$slot" || fail "answered No, the drop still changed B$((slot + 1))"
done
exit 0
