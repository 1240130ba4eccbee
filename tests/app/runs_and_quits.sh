#!/usr/bin/env bash
# The whole program as a user meets it, under the X server that with_xvfb.sh
# gives: it starts on an empty preferences folder, shows the splash and then
# its window; a second copy started beside it says so and quits without
# writing anything; the first quits through the File menu's shortcut Ctrl+Q
# once the question "Are you sure you want to exit?" is answered Yes
# (answered No first, it keeps running). It must leave the autosave file and
# the settings file in the preferences folder.
set -u
exe="$1"
. "$(dirname "$0")/x11_helpers.sh"

use_own_folders_without_midi

"$exe" &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

fail() {
  echo "$1"
  exit 1
}

wait_for_main_window || fail "no window titled Rodev appeared"
[ "$splash_seen" = 1 ] || fail "the splash did not show before the window"

# A second copy on the same preferences folder says so and quits with exit
# code 1, writing nothing; the first runs on.
first=$pid
"$exe" &
second=$!
pid=$second
notice=$(wait_for_dialog 100)
if [ -z "$notice" ]; then
  kill "$second" 2>/dev/null
  pid=$first
  fail "a second copy showed no notice"
fi
press_in "$notice" Return
for _ in $(seq 1 50); do
  alive || break
  sleep 0.1
done
if alive; then
  kill "$second" 2>/dev/null
  pid=$first
  fail "the second copy did not quit"
fi
wait "$second"
code=$?
pid=$first
[ "$code" = 1 ] || fail "the second copy's exit code was $code"
alive || fail "the first copy quit with the second"
written=$(ls "$XDG_CONFIG_HOME/Rodev" | grep -v '^Rodev.lock$' | tr '\n' ' ')
[ -z "$written" ] || fail "the second copy left files: $written"

# Ctrl+Q asks; No keeps the program running and writes nothing.
press_in "$main_window" ctrl+q
question=$(wait_for_dialog 50) || fail "Ctrl+Q asked nothing"
press_in "$question" Escape
wait_until_no_dialog 50 || fail "the question stayed open"
sleep 0.3
alive || fail "answering No quit"
[ ! -e "$XDG_CONFIG_HOME/Rodev/Rodev4.dat" ] || fail "the banks were written before quitting"

# Ctrl+Q again, answered Yes: the program quits with exit code 0.
press_in "$main_window" ctrl+q
question=$(wait_for_dialog 50) || fail "the second Ctrl+Q asked nothing"
press_in "$question" Return
wait_for_clean_end "the program did not quit"

prefs="$XDG_CONFIG_HOME/Rodev"
[ -f "$prefs/Rodev4.dat" ] || fail "no Rodev4.dat in the preferences folder"
[ "$(stat -c %s "$prefs/Rodev4.dat")" = 336019 ] || fail "Rodev4.dat is not the whole container"
[ -f "$prefs/Oskavell.ini" ] || fail "no Oskavell.ini in the preferences folder"
[ "$(wc -l < "$prefs/Oskavell.ini")" = 50 ] || fail "Oskavell.ini does not have 50 lines"
grep -qx -- "- Not Assigned -" "$prefs/Oskavell.ini" || fail "the default categories were not saved"
echo "quit with the files: $(ls "$prefs" | tr '\n' ' ')"
exit 0
