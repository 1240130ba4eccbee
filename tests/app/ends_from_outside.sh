#!/usr/bin/env bash
# The program ended from outside, as a logout or a shutdown ends it, under
# the X server that with_xvfb.sh gives, on empty folders of its own and without a
# MIDI service. A program snapshot is taken (Ctrl+A), so the snapshot list
# holds what no file holds; SIGTERM then ends the program without a question:
# it must leave the autosave with its marks, the settings and the MIDI
# settings in the preferences folder, and the snapshots as a recovery copy in
# the data folder. The next start offers the copy ("Recovered Changes"): Open
# takes it back, so that quitting asks about the snapshots again (answered
# No), and the copy is gone. Once more with SIGINT, whose copy is discarded:
# then quitting asks nothing more and nothing is left on offer.
set -u
exe="$1"
. "$(dirname "$0")/x11_helpers.sh"

use_own_folders_without_midi
prefs="$XDG_CONFIG_HOME/Rodev"
recovered="$XDG_DATA_HOME/Rodev/Recovered"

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

# Starts the program and waits for its window, answering every start-up
# message with Return, and the recovery offer with $1 (none: there must be
# no offer). Sets offer_seen when the offer came.
start_answering_offer() {
  "$exe" &
  pid=$!
  offer_seen=0
  main_window=""
  local w
  for _ in $(seq 1 300); do
    alive || fail "the program ended while starting; $(x_server_state)"
    for w in $(visible_windows); do
      case "$(window_type "$w")" in
        DIALOG)
          if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Recovered Changes" ]; then
            [ -n "${1:-}" ] || fail "a recovery copy was offered where none was kept"
            offer_seen=1
            sleep 0.3
            [ -n "${RODEV_SHOTS:-}" ] && xwd -silent -id "$w" > "$RODEV_SHOTS/recovered_changes.xwd"
            press_in "$w" "$1"
            sleep 0.3
          else
            press_in "$w" Return
          fi
          ;;
        NORMAL)
          [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Rodev ] && main_window="$w"
          ;;
      esac
    done
    # The offer comes at the end of start-up, before the window shows.
    [ -n "$main_window" ] && [ -z "$(find_dialog)" ] && break
    sleep 0.05
  done
  [ -n "$main_window" ] || fail "no window titled Rodev appeared"
}

# Sends the signal and waits for the program to end by itself, exit code 0.
end_with() {
  kill -"$1" "$pid"
  wait_for_clean_end "SIG$1 did not end the program"
}

# Quits through Ctrl+Q answered Yes; each argument answers one more question
# with those keys. Exit code 0.
quit_answering() {
  press_in "$main_window" ctrl+q
  local question
  question=$(wait_for_dialog 50) || fail "Ctrl+Q asked nothing"
  press_in "$question" Return
  local keys
  for keys in "$@"; do
    wait_until_no_dialog 20
    question=$(wait_for_dialog 50) || fail "quitting did not ask about the snapshots"
    press_in "$question" $keys
  done
  # The last box answered may take a moment to go.
  wait_until_no_dialog 20
  for _ in $(seq 1 100); do
    alive || break
    # A question more than expected stays and keeps the program running.
    local extra
    extra=$(find_dialog)
    if [ -n "$extra" ]; then
      sleep 1
      alive && [ "$(find_dialog)" = "$extra" ] && fail "quitting asked one question more than expected"
    fi
    sleep 0.1
  done
  wait_for_clean_end "the program did not quit"
}

take_snapshot() {
  press_in "$main_window" ctrl+a
  sleep 0.5
}

# 1. A snapshot, then SIGTERM.
start_answering_offer ""
take_snapshot
end_with TERM
[ "$(stat -c %s "$prefs/Rodev4.dat" 2>/dev/null)" = 336019 ] || fail "SIGTERM left no whole Rodev4.dat"
for name in Rodev4.marks Oskavell.ini kvrmidT4.ini; do
  [ -f "$prefs/$name" ] || fail "SIGTERM left no $name"
done
[ -f "$recovered/program snapshots.t4l" ] || fail "SIGTERM kept no recovery copy of the snapshots: $(ls -R "$XDG_DATA_HOME")"
grep -qx "program snapshots" "$recovered/recovered.ini" || fail "the list of recovery copies does not name the snapshots"
echo "SIGTERM left: $(ls "$prefs" | tr '\n' ' ')and $(ls "$recovered" | tr '\n' ' ')"

# 2. The offer, opened: quitting asks about the snapshots again (No).
start_answering_offer Return
[ "$offer_seen" = 1 ] || fail "the next start did not offer the recovery copy"
[ -e "$recovered/program snapshots.t4l" ] && fail "the opened copy is still there"
quit_answering alt+n

# 3. A snapshot, then SIGINT; the offer, discarded: quitting asks nothing more.
start_answering_offer ""
take_snapshot
end_with INT
[ -f "$recovered/program snapshots.t4l" ] || fail "SIGINT kept no recovery copy of the snapshots"
start_answering_offer alt+d
[ "$offer_seen" = 1 ] || fail "the start after SIGINT did not offer the recovery copy"
[ -e "$recovered" ] && fail "the discarded copy is still there: $(ls "$recovered")"
quit_answering
echo "recovery copies opened and discarded; nothing left on offer"
exit 0
