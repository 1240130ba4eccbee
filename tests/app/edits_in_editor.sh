#!/usr/bin/env bash
# The editor as a user meets it, under the X server that with_xvfb.sh gives, with
# the synth simulator on a private JACK dummy server. The program opens into
# the editor window, which puts the synth into program mode and asks for its
# edit buffer. The user drags the Glide knob of layer A upwards (knobs follow
# a vertical drag in this preferences file): the simulator must receive that
# parameter's NRPN with rising values. The simulator then sends an NRPN for
# Osc 1 Freq of layer A: the knob must show it. COMBO on the toolbar must
# reach the simulator as the combo-mode message. Then Quit from the menu.
set -u
exe="$1"
simulator="$2"
here="$(dirname "$0")"
. "$here/x11_helpers.sh"
. "$here/simulator_helpers.sh"

start_simulator "$simulator"

prefs="$XDG_CONFIG_HOME/Rodev"
# Preferences: six empty texts, the wheel step 1, knobs linear, the rest 0.
{ for _ in 1 2 3 4 5 6; do echo; done; echo 1; echo 1; for _ in $(seq 1 19); do echo 0; done; } > "$prefs/t4prf.ini"

"$exe" &
pid=$!

wait_for_main_window || fail "no window titled Rodev appeared"
wait_received "f0 01 26 30 f7" || fail "the editor did not put the synth into program mode"
wait_received "f0 01 26 06 f7" || fail "the editor did not ask for the program edit buffer"
sleep 1

# The editor's client area: 1148 x 711 under the menu bar; the voice panel of
# layer A 23 pixels below its top.
eval "$(xdotool getwindowgeometry --shell "$main_window")"
bar=$((HEIGHT - 711))
[ "$bar" -ge 0 ] || fail "the editor window is ${WIDTH}x$HEIGHT"
panel_x=$X
panel_y=$((Y + bar + 23))
echo "editor at $X,$Y size ${WIDTH}x$HEIGHT"

# Glide of layer A: offset 3, NRPN 3, its knob at 215, 34 on the panel (65 x 64).
before=$(wc -l < "$simdir/received")
gx=$((panel_x + 215 + 32))
gy=$((panel_y + 34 + 32))
xdotool mousemove --sync "$gx" "$gy" mousedown 1
for dy in 5 10 15 20 25 30; do
  xdotool mousemove --sync "$gx" $((gy - dy))
  sleep 0.05
done
xdotool mouseup 1
sleep 1
tail -n +"$((before + 1))" "$simdir/received" > "$home/drag"
# Each NRPN as "number value", from its four controller messages.
values=$(while read -r status controller data; do
  [ "$status" = b0 ] || continue
  case "$controller" in
    63) hi=$((16#$data)) ;;
    62) lo=$((16#$data)) ;;
    06) vhi=$((16#$data)) ;;
    26) echo "$((hi * 128 + lo)) $((vhi * 128 + 16#$data))" ;;
  esac
done < "$home/drag")
[ -n "$values" ] || fail "dragging the Glide knob sent no NRPN"
echo "$values" | awk '$1 != 3 { bad = 1 } END { exit bad }' || fail "the drag sent another parameter: $values"
echo "$values" | awk 'NR > 1 && $2 <= last { bad = 1 } { last = $2 } END { exit bad }' || fail "the values did not rise: $values"
echo "Glide sent: $(echo "$values" | awk '{ printf "%s ", $2 }')"

# The synth changes Osc 1 Freq of layer A (NRPN 0) on channel 1, twice: the
# knob at 20, 34 on the panel shows the two values differently.
knob_hash() {
  xwd -silent -id "$main_window" > "$home/shot.xwd" || return 1
  python3 "$here/region_hash.py" "$home/shot.xwd" 20 $((bar + 23 + 34)) 65 64
}
synth_sends "b0 63 00" "b0 62 00" "b0 06 00" "b0 26 0a" || fail "the simulator did not send"
sleep 0.5
first=$(knob_hash) || fail "no picture of the editor"
synth_sends "b0 63 00" "b0 62 00" "b0 06 00" "b0 26 64" || fail "the simulator did not send"
sleep 0.5
second=$(knob_hash) || fail "no picture of the editor"
[ "$first" != "$second" ] || fail "the Osc 1 Freq knob did not show the values the synth sent"

# COMBO on the toolbar: 93, 2 in the client area (80 x 18).
xdotool mousemove --sync $((X + 93 + 40)) $((Y + bar + 2 + 9)) click 1
wait_received "f0 01 26 31 f7" || fail "COMBO did not put the synth into combo mode"
wait_received "f0 01 26 38 f7" || fail "COMBO did not ask for the combo edit buffer"

# Quit through the File menu's Quit, answering Yes.
quit_through_menu
exit 0
