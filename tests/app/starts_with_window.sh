#!/usr/bin/env bash
# Starts the editor as a user would (under the X server that xvfb-run gives)
# and checks that its window titled "Rodev" appears and stays up.
set -u
exe="$1"
"$exe" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

found=""
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the editor exited early"
    exit 1
  fi
  found=$(xdotool search --onlyvisible --name '^Rodev$' 2>/dev/null | head -n 1)
  [ -n "$found" ] && break
  sleep 0.1
done
if [ -z "$found" ]; then
  echo "no window titled Rodev appeared"
  exit 1
fi
sleep 0.5
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the editor exited after showing its window"
  exit 1
fi
echo "window $found: $(xdotool getwindowname "$found")"
exit 0
