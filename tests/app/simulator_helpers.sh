# Shared by the whole-program runs that talk to the synth simulator; sourced
# after x11_helpers.sh.
#
# start_simulator SIMULATOR [OPTION...]: makes a fresh temporary HOME with
# its XDG folders ($home), starts the simulator serving in $simdir on a JACK
# dummy server of its own (exported as JACK_DEFAULT_SERVER), with the given
# options (--factory: the program's factory sounds), and writes the MIDI
# settings file that names the simulator's ports for the synth's input and
# output. On exit the program under test ($pid, when set), then the
# simulator, are stopped and the folder is removed.
#
# fail MESSAGE: prints MESSAGE and what the simulator received, and exits 1.
#
# quit_through_menu, wait_received LINE, synth_sends HEX..., find_window
# TITLE, start_editor and open_bank_browser: below.

pid=""
simpid=""

cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  if [ -n "$simpid" ]; then
    touch "$simdir/stop"
    for _ in $(seq 1 50); do
      kill -0 "$simpid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$simpid" 2>/dev/null
    wait "$simpid" 2>/dev/null
  fi
  rm -rf "$home"
}

fail() {
  echo "$1"
  [ -f "$simdir/received" ] && { echo "the simulator received:"; cat "$simdir/received"; }
  exit 1
}

start_simulator() {
  home=$(mktemp -d)
  simdir="$home/sim"
  mkdir -p "$simdir"
  export HOME="$home"
  export XDG_CONFIG_HOME="$home/config"
  export XDG_DATA_HOME="$home/data"
  export RODEV_MIDI_API=jack
  trap cleanup EXIT

  "$1" serve "$simdir" "${@:2}" &
  simpid=$!
  for _ in $(seq 1 150); do
    [ -s "$simdir/server" ] && break
    kill -0 "$simpid" 2>/dev/null || fail "the simulator did not start"
    sleep 0.1
  done
  [ -s "$simdir/server" ] || fail "no JACK server for the simulator"
  JACK_DEFAULT_SERVER=$(cat "$simdir/server")
  export JACK_DEFAULT_SERVER

  # The MIDI settings: the synth's input and output by the simulator's names.
  mkdir -p "$XDG_CONFIG_HOME/Rodev"
  printf '0\n0\n0\nSynth Sim Out:MIDI Out\n\nSynth Sim In:MIDI In\noff\non\noff\n' > "$XDG_CONFIG_HOME/Rodev/kvrmidT4.ini"
}

# Quit from the menu (Ctrl+Q in the main window), answering Yes; the program
# must end with exit code 0. Each argument answers one more question that
# quitting must ask then (about a changed list), with those keys.
quit_through_menu() {
  press_in "$main_window" ctrl+q
  local question
  question=$(wait_for_dialog 50) || fail "Quit asked nothing"
  press_in "$question" Return
  local keys
  for keys in "$@"; do
    wait_until_no_dialog 20
    question=$(wait_for_dialog 50) || fail "Quit did not ask about the changed list"
    press_in "$question" $keys
  done
  wait_for_clean_end "the program did not quit"
}

# Waits up to 5 s for a line in what the simulator received.
wait_received() {
  for _ in $(seq 1 50); do
    grep -qx "$1" "$simdir/received" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Has the simulator send messages (hex, one a line) from the synth's output.
synth_sends() {
  printf '%s\n' "$@" > "$simdir/send.new"
  mv "$simdir/send.new" "$simdir/send"
  for _ in $(seq 1 50); do
    [ -e "$simdir/send" ] || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to ten seconds for a visible window of the program titled $1.
find_window() {
  local w=""
  for _ in $(seq 1 100); do
    w=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# Starts the program ($exe) and waits for its editor window; sets pid and
# main_window.
start_editor() {
  "$exe" &
  pid=$!
  wait_for_main_window || fail "no window titled Rodev appeared"
}

# Starts the program ($exe) and shows the bank browser with Ctrl+B, as a user
# does first; sets pid, main_window and browser.
open_bank_browser() {
  start_editor
  press_in "$main_window" ctrl+b
  browser=$(find_window "Rodev Sondrevik") || fail "Ctrl+B showed no bank browser"
  sleep 0.5
}
