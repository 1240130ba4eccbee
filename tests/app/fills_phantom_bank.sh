#!/usr/bin/env bash
# A phantom program bank as a user fills it, under the X server that with_xvfb.sh
# gives, with the synth simulator on a private JACK dummy server. The user
# opens the bank browser and clicks programs A001 and A002 (each is fetched
# from the simulator), opens the phantom program banks (Ctrl+Shift+L in the
# editor window), fills the shown bank from Program Bank A through the File
# menu and saves it under a new file, switches to the second bank and back,
# and quits. The bank file must hold the simulator's programs A001 and A002,
# and the bank list file must name it.
set -u
exe="$1"
simulator="$2"
. "$(dirname "$0")/x11_helpers.sh"
. "$(dirname "$0")/simulator_helpers.sh"
start_simulator "$simulator"

open_bank_browser
# Rows 1 and 2 of bank A: the lists sit 50 pixels below the menu bar (the
# window is the menu bar and 502 pixels), rows of 18 pixels.
eval "$(xdotool getwindowgeometry --shell "$browser")"
bar=$((HEIGHT - 502))
for row in 0 1; do
  xdotool mousemove --sync $((X + 5 + 36 + 50)) $((Y + bar + 50 + row * 18 + 9)) click 1
  wait_received "f0 01 26 05 00 0$row f7" || fail "program A00$((row + 1)) was not requested"
  sleep 0.5
done

press_in "$main_window" ctrl+shift+l
phantom=$(find_window "Phantom Program Banks") || fail "Ctrl+Shift+L showed no phantom bank window"
sleep 0.5
# File > Load From > Program Bank A, by the keyboard.
press_in "$phantom" alt+f
sleep 0.3
xdotool key Down Down Right
sleep 0.3
xdotool key Return
dialog=$(wait_for_dialog 50) || fail "filling the bank asked for no file"
sleep 0.5
bankfile="$home/filled.t4b"
xdotool type --delay 20 "$bankfile"
xdotool key Return
for _ in $(seq 1 50); do
  [ -s "$bankfile" ] && break
  sleep 0.1
done
[ -s "$bankfile" ] || fail "the filled bank was not saved"

# The bank list's rows: 30 pixels down in the client, a heading of 18 and
# rows of 18; the client is the window below the menu bar (460 x 384).
eval "$(xdotool getwindowgeometry --shell "$phantom")"
client_top=$((Y + HEIGHT - 384))
row_y() { echo $((client_top + 30 + 18 + $1 * 18 + 9)); }
xdotool mousemove --sync $((X + 28)) "$(row_y 1)" click 1
sleep 0.5
[ -z "$(find_dialog)" ] || fail "switching an unchanged bank asked something"
xdotool mousemove --sync $((X + 28)) "$(row_y 0)" click 1
sleep 0.5
[ -z "$(find_dialog)" ] || fail "switching back asked something"

quit_through_menu

for slot in 0 1; do
  "$simulator" check-phantom "$bankfile" "$simdir" 0 "$slot" || fail "the bank file lacks the simulator's program A00$((slot + 1))"
done
list="$XDG_DATA_HOME/Rodev/t4phanprg.ini"
[ "$(head -1 "$list")" = "$bankfile" ] || fail "the bank list does not name the filled bank: $(cat "$list" 2>/dev/null)"
exit 0
