#!/usr/bin/env bash
# The JACK link as a user meets it, under the X server that with_xvfb.sh gives,
# with the synth simulator on a private JACK dummy server: another program
# cuts the connection to the synth, and the program leaves it cut (what
# the cut does to sends is tested below the window, in the port layer and
# transfer tests); the JACK server stops, and the program says so in a message; a
# server of the same name starts again, and the program opens its client
# on it again by itself. With RODEV_SHOTS=DIR the screenshots stay in DIR.
set -u
exe="$1"
simulator="$2"
. "$(dirname "$0")/x11_helpers.sh"
. "$(dirname "$0")/simulator_helpers.sh"

start_simulator "$simulator"
server="$JACK_DEFAULT_SERVER"
shots="${RODEV_SHOTS:-}"
# A picture of the screen, where asked for.
shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  xwd -root -silent -out "$shots/$1.xwd" 2>/dev/null
}
jackd2=""
stop_own_server() {
  [ -n "$jackd2" ] && kill "$jackd2" 2>/dev/null && wait "$jackd2" 2>/dev/null
  jackd2=""
}
trap 'stop_own_server; cleanup' EXIT

"$exe" &
pid=$!
wait_for_main_window || fail "no window titled Rodev appeared"
for _ in $(seq 1 50); do
  jack_lsp -c 2>/dev/null | grep -q "Synth Sim In:MIDI In" && jack_lsp -c Rodev:outport 2>/dev/null | grep -q "Synth Sim In" && break
  sleep 0.1
done
jack_lsp -c Rodev:outport | grep -q "Synth Sim In:MIDI In" || fail "the program did not connect to the simulator"

# Another program cuts the connection: the program does not reconnect it.
jack_disconnect Rodev:outport "Synth Sim In:MIDI In" || fail "jack_disconnect failed"
sleep 1.5
jack_lsp -c Rodev:outport | grep -q "Synth Sim In:MIDI In" && fail "a connection the user cut was made again"
shot not-connected
jack_connect Rodev:outport "Synth Sim In:MIDI In" || fail "jack_connect failed"

# The JACK server stops: a message says so at once.
jackpid=$(pgrep -f -- "-n $server " | head -1)
[ -n "$jackpid" ] || fail "the simulator's JACK server was not found"
kill "$jackpid"
dialog=$(wait_for_dialog 100) || fail "the stopped server was not said"
sleep 0.3
shot server-stopped
press_in "$dialog" Return
wait_until_no_dialog 30 || fail "the message did not close"
alive || fail "the program ended with the server"

# A server of that name starts again: the program's client is back on it.
JACK_NO_AUDIO_RESERVATION=1 jackd -r -S -t 5000 -n "$server" -d dummy -r 48000 -p 1024 >/dev/null 2>&1 &
jackd2=$!
back=0
for _ in $(seq 1 150); do
  if jack_lsp 2>/dev/null | grep -qx "Rodev:outport"; then
    back=1
    break
  fi
  sleep 0.1
done
[ "$back" = 1 ] || fail "the program did not open its client again on the new server"
jack_lsp | grep -qx "Rodev:Rodev V-Output Port" || fail "the virtual ports did not come back"
# The program takes the new client at its next try (once a second); the
# editor, active again, asks the synth for its edit buffer, which cannot go
# out (the simulator went with the old server): that is said once.
sleep 1.5
shot server-back
while dialog=$(wait_for_dialog 15); do
  press_in "$dialog" Return
  wait_until_no_dialog 20
done

quit_through_menu
exit 0
