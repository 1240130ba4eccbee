#!/usr/bin/env bash
# The program ended by SIGTERM when things are not as they should be, under
# the X server that with_xvfb.sh gives, on empty folders of its own and without a
# MIDI service.
# 1. The autosave is damaged (its combo bank cut short) and its marks file
#    belongs to the whole one: the start marks every slot of the four program
#    banks it read, and shows its box about the damaged file. SIGTERM while
#    that box is open must write the new autosave with those 512 marks.
# 2. "Recovered Changes" answered with Escape: the copy stays and the next
#    start offers it again.
# 3. A file where the data folder should be: the snapshots taken cannot be
#    kept as a recovery copy. The signal must leave a note in the preferences
#    folder, which the next start says and removes; the start after says
#    nothing more.
set -u
exe="$1"
. "$(dirname "$0")/x11_helpers.sh"

use_own_folders_without_midi
prefs="$XDG_CONFIG_HOME/Rodev"
data="$XDG_DATA_HOME/Rodev"
recovered="$data/Recovered"

pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

fail() {
  echo "$1"
  exit 1
}

shot() {
  [ -n "${RODEV_SHOTS:-}" ] && xwd -silent -id "$1" > "$RODEV_SHOTS/$2.xwd"
  return 0
}

# Starts the program and waits for its window, answering every dialog with
# Return, and "Recovered Changes" with $1 (none: there must be no offer).
# Sets offer_seen when the offer came, and dialogs to the number of other
# dialogs answered.
start_answering() {
  "$exe" &
  pid=$!
  offer_seen=0
  dialogs=0
  main_window=""
  local w
  for _ in $(seq 1 300); do
    alive || fail "the program ended while starting; $(x_server_state)"
    for w in $(visible_windows); do
      case "$(window_type "$w")" in
        DIALOG)
          sleep 0.3
          if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Recovered Changes" ]; then
            [ -n "${1:-}" ] || fail "a recovery copy was offered where none was kept"
            offer_seen=1
            shot "$w" recovered_changes_later
            press_in "$w" "$1"
          else
            dialogs=$((dialogs + 1))
            shot "$w" "start_message_$dialogs"
            press_in "$w" Return
          fi
          sleep 0.3
          ;;
        NORMAL)
          [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Rodev ] && main_window="$w"
          ;;
      esac
    done
    [ -n "$main_window" ] && [ -z "$(find_dialog)" ] && break
    sleep 0.05
  done
  [ -n "$main_window" ] || fail "no window titled Rodev appeared"
}

end_with_term() {
  kill -TERM "$pid"
  wait_for_clean_end "SIGTERM did not end the program"
}

take_snapshot() {
  press_in "$main_window" ctrl+a
  sleep 0.5
}

# 1. A whole autosave with its marks, then the same cut short.
start_answering ""
end_with_term
size=$(stat -c %s "$prefs/Rodev4.dat" 2>/dev/null)
[ "$size" = 336019 ] || fail "SIGTERM left no whole Rodev4.dat"
head -c $((size - 1000)) "$prefs/Rodev4.dat" > "$prefs/cut" && mv "$prefs/cut" "$prefs/Rodev4.dat"

"$exe" &
pid=$!
box=$(wait_for_dialog 150) || fail "the start said nothing about the damaged autosave"
ls "$prefs"/Rodev4.dat.damaged-*.tt4 > /dev/null 2>&1 || fail "the first box of the start is not about the damaged autosave"
shot "$box" damaged_autosave
end_with_term
digest=$(sha256sum "$prefs/Rodev4.dat" | cut -d' ' -f1)
[ "$(sed -n 2p "$prefs/Rodev4.marks")" = "autosave sha256 $digest" ] || fail "the marks file does not belong to the new autosave"
marks=$(sed -n '3,7p' "$prefs/Rodev4.marks" | tr -cd 1 | wc -c)
[ "$marks" = 512 ] || fail "SIGTERM inside the box left $marks marks, not 512"
echo "SIGTERM inside the damaged-autosave box kept the 512 marks"

# 2. A snapshot kept, offered, put off with Escape: offered again, discarded.
start_answering ""
take_snapshot
end_with_term
[ -f "$recovered/program snapshots.t4l" ] || fail "SIGTERM kept no recovery copy of the snapshots"
start_answering Escape
[ "$offer_seen" = 1 ] || fail "the start did not offer the recovery copy"
[ -f "$recovered/program snapshots.t4l" ] || fail "Escape did not keep the copy"
end_with_term
start_answering alt+d
[ "$offer_seen" = 1 ] || fail "the copy put off with Escape was not offered again"
[ -e "$recovered" ] && fail "the discarded copy is still there: $(ls "$recovered")"
end_with_term
echo "Escape put the offer off to the next start"

# 3. A file where the data folder should be.
rm -rf "$data"
echo "not a folder" > "$data"
start_answering ""
take_snapshot
end_with_term
ls "$prefs"/unkept-*.txt > /dev/null 2>&1 || fail "SIGTERM left no note of the copy it could not write: $(ls "$prefs")"
start_answering ""
ls "$prefs"/unkept-*.txt > /dev/null 2>&1 && fail "the note is still there after the start"
said=$dialogs
end_with_term
start_answering ""
[ "$dialogs" -lt "$said" ] || fail "the start after the note said as much as the one that said it ($said)"
end_with_term
echo "the copy that could not be written was said at the next start, once"
exit 0
