#!/usr/bin/env bash
# Starts the editor as a user would (under the X server that with_xvfb.sh gives)
# and checks that its window titled "Rodev" appears and stays up.
set -u
exe="$1"
. "$(dirname "$0")/x11_helpers.sh"
"$exe" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

if ! wait_for_main_window; then
  alive || echo "the editor exited early"
  echo "no window titled Rodev appeared"
  exit 1
fi
sleep 0.5
if ! alive; then
  echo "the editor exited after showing its window"
  exit 1
fi
echo "window $main_window: $(xdotool getwindowname "$main_window")"
exit 0
