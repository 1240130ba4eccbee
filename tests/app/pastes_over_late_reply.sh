#!/usr/bin/env bash
# A slow synth: the simulator answers three seconds late. In the bank browser
# the user copies A001 (its row menu's "Copy"), clicks C020 and C021, and
# pastes into C020 from its row menu before the answers come. The paste
# reaches the simulator; the late answers to C020's requests then change
# nothing, so that after a quit the autosave's C020 holds the pasted sound,
# not the simulator's earlier C020, while C021 holds the simulator's C021.
# With RODEV_SHOTS=DIR a picture of the browser after the answers stays in
# DIR.
set -u
exe="$1"
simulator="$2"
. "$(dirname "$0")/x11_helpers.sh"
. "$(dirname "$0")/simulator_helpers.sh"

start_simulator "$simulator"
echo 3000 > "$simdir/delay"
open_bank_browser

# Rows of 18 pixels, 50 pixels below the menu bar; bank A's list 5 pixels
# from the left, bank C's 5 + 502; the click is on the name column.
eval "$(xdotool getwindowgeometry --shell "$browser")"
bar=$((HEIGHT - 502))
row_y() { echo $((Y + bar + 50 + $1 * 18 + 9)); }
xa=$((X + 5 + 36 + 50))
xc=$((X + 5 + 502 + 36 + 50))

# A001's row menu: "Copy A001's name" is its first item.
xdotool mousemove --sync "$xa" "$(row_y 0)" click 3
sleep 0.5
xdotool key Down Return
sleep 0.3

xdotool mousemove --sync "$xc" "$(row_y 19)" click 1
sleep 0.2
xdotool mousemove --sync "$xc" "$(row_y 20)" click 1
wait_received "f0 01 26 05 02 14 f7" || fail "C021 was not asked for"

# C020's row menu: "Paste ..." is its second item.
xdotool mousemove --sync "$xc" "$(row_y 19)" click 3
sleep 0.5
xdotool key Down Down Return
for _ in $(seq 1 50); do
  grep -q "^f0 01 26 02 02 13 " "$simdir/received" 2>/dev/null && break
  sleep 0.1
done
grep -q "^f0 01 26 02 02 13 " "$simdir/received" || fail "the paste did not reach the simulator's C020"

# The answers: two for each row clicked, three seconds late.
for _ in $(seq 1 100); do
  [ "$(cat "$simdir/replies" 2>/dev/null || echo 0)" -ge 4 ] && break
  sleep 0.1
done
[ "$(cat "$simdir/replies")" -ge 4 ] || fail "the simulator did not answer"
sleep 1
[ -n "${RODEV_SHOTS:-}" ] && xwd -silent -id "$browser" > "$RODEV_SHOTS/late_reply_browser.xwd"

quit_through_menu

autosave="$XDG_CONFIG_HOME/Rodev/Rodev4.dat"
"$simulator" check "$autosave" "$simdir" 2 20 || fail "Rodev4.dat lacks the simulator's program C021"
if "$simulator" check "$autosave" "$simdir" 2 19; then
  fail "the late answer put the simulator's earlier C020 over the paste"
fi
exit 0
