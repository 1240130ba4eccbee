# The synth simulator for the whole-application tests: a private JACK dummy
# server with the simulator on it, a temporary HOME whose MIDI settings file
# names the simulator's ports, and the program's MIDI on JACK. Source after
# x11_helpers.sh, then call start_simulator; the EXIT trap stops everything.
# Set pid to the program's process id once it runs.

home=$(mktemp -d)
simdir="$home/sim"
mkdir -p "$simdir"
export HOME="$home"
export XDG_CONFIG_HOME="$home/config"
export XDG_DATA_HOME="$home/data"
export RODEV_MIDI_API=jack
pid=""
simpid=""

stop_simulator() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  touch "$simdir/stop"
  for _ in $(seq 1 50); do
    kill -0 "$simpid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$simpid" 2>/dev/null
  wait "$simpid" 2>/dev/null
  rm -rf "$home"
}

fail() {
  echo "$1"
  [ -f "$simdir/received" ] && { echo "the simulator received:"; cat "$simdir/received"; }
  exit 1
}

# Starts the simulator ($1: its program) and waits for its server.
start_simulator() {
  "$1" serve "$simdir" &
  simpid=$!
  trap stop_simulator EXIT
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

# Waits up to five seconds for the program's visible window titled exactly
# $1; prints it.
wait_for_window_named() {
  local w
  for _ in $(seq 1 50); do
    w=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -1)
    if [ -n "$w" ]; then
      echo "$w"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
