#!/usr/bin/env bash
# Phantom bank files that are away, as a user meets them, under the X server
# that with_xvfb.sh gives (no MIDI service). The bank list names a file on a
# stick that is not plugged in and a text file listed by mistake.
#
# First run: the phantom program banks (Ctrl+Shift+L) say "Cannot locate
# file", the text file's row says the file is not a complete phantom bank;
# the window is closed and the program quits. The bank list file must be as
# it was, byte for byte, and the text file too.
#
# Second run: a program is added to the bank of the missing file and the
# program quits; the question about the changed bank is answered OK, which
# must open the save dialog (never write where the missing file was). The
# bank is saved under a new file, which must hold a whole bank and take the
# row in the list; the text file's row stays.
set -u
exe="$1"
. "$(dirname "$0")/x11_helpers.sh"

use_own_folders_without_midi
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
fail() {
  echo "$1"
  exit 1
}

gone="$home/stick/gone.t4b"
notes="$home/notes.t4b"
printf 'A list of things to buy: strings, a stand, batteries.\n' > "$notes"
list="$XDG_DATA_HOME/Rodev/t4phanprg.ini"
mkdir -p "$(dirname "$list")"
printf '%s\n%s\n' "$gone" "$notes" > "$list"
cp "$list" "$home/list.before"
cp "$notes" "$home/notes.before"

# Starts the program and shows the phantom program banks; answers the
# message about the missing file. Sets pid, main_window and phantom.
open_phantom_banks() {
  "$exe" &
  pid=$!
  wait_for_main_window || fail "no window titled Rodev appeared"
  press_in "$main_window" ctrl+shift+l
  local message
  message=$(wait_for_dialog 100) || fail "the missing bank file was not reported"
  press_in "$message" Return
  wait_until_no_dialog 50 || fail "the message stayed open"
  phantom=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Phantom Program Banks$' | head -1)
  [ -n "$phantom" ] || fail "Ctrl+Shift+L showed no phantom bank window"
  sleep 0.3
}

# Asks to quit through the menu and answers Yes; what quitting asks then is
# the caller's.
ask_to_quit() {
  press_in "$main_window" ctrl+q
  local question
  question=$(wait_for_dialog 50) || fail "Quit asked nothing"
  press_in "$question" Return
}


# --- first run: look, close, quit
open_phantom_banks
[ -n "${RODEV_SHOTS:-}" ] && xwd -silent -id "$phantom" > "$RODEV_SHOTS/phantom_missing.xwd"
# The second row of the bank list: 30 pixels down in the client, a heading of
# 18 and rows of 18; the client is the window below the menu bar (460 x 384).
eval "$(xdotool getwindowgeometry --shell "$phantom")"
client_top=$((Y + HEIGHT - 384))
xdotool mousemove --sync $((X + 28)) $((client_top + 30 + 18 + 18 + 9)) click 1
message=$(wait_for_dialog 50) || fail "the text file's row said nothing"
press_in "$message" Return
wait_until_no_dialog 50 || fail "the message stayed open"
[ -n "${RODEV_SHOTS:-}" ] && xwd -silent -id "$phantom" > "$RODEV_SHOTS/phantom_unreadable.xwd"
press_in "$phantom" ctrl+w
sleep 0.3
ask_to_quit
wait_for_clean_end "the program did not quit"
cmp -s "$list" "$home/list.before" || fail "the bank list changed: $(cat "$list")"
cmp -s "$notes" "$home/notes.before" || fail "the text file changed"
[ ! -e "$home/stick" ] || fail "something was written where the missing file was"

# --- second run: a program added to the missing file's bank, then quit
open_phantom_banks
eval "$(xdotool getwindowgeometry --shell "$phantom")"
client_top=$((Y + HEIGHT - 384))
# "Add Current Program": 8, 3, 142 x 20 in the client.
xdotool mousemove --sync $((X + 8 + 70)) $((client_top + 3 + 10)) click 1
sleep 0.3
ask_to_quit
question=$(wait_for_dialog 50) || fail "quitting did not ask about the changed bank"
press_in "$question" Return
# The save dialog is another window than the question.
save_dialog=""
for _ in $(seq 1 50); do
  d=$(find_dialog)
  [ -n "$d" ] && [ "$d" != "$question" ] && { save_dialog=$d; break; }
  sleep 0.1
done
[ -n "$save_dialog" ] || fail "OK for the bank of a missing file opened no save dialog"
[ -n "${RODEV_SHOTS:-}" ] && xwd -silent -id "$save_dialog" > "$RODEV_SHOTS/phantom_save_dialog.xwd"
sleep 0.5
saved="$home/saved.t4b"
xdotool type --delay 20 "$saved"
xdotool key Return
wait_for_clean_end "the program did not quit"
[ "$(stat -c %s "$saved" 2>/dev/null)" = $((1 + 128 * 446)) ] || fail "the bank was not saved whole under the new file"
[ ! -e "$home/stick" ] || fail "something was written where the missing file was"
cmp -s "$notes" "$home/notes.before" || fail "the text file changed"
[ "$(sed -n 1p "$list")" = "$saved" ] || fail "the row does not name the new file: $(cat "$list")"
[ "$(sed -n 2p "$list")" = "$notes" ] || fail "the text file's row was lost: $(cat "$list")"
[ "$(wc -l < "$list")" = 2 ] || fail "the bank list has other rows: $(cat "$list")"
exit 0
