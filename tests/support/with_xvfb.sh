#!/usr/bin/env bash
# Runs a command under an X server of its own:
#   with_xvfb.sh [-s "server arguments"] command [arguments...]
# Xvfb picks a free display itself (-displayfd) and holds it from the moment it
# picks it, so tests and other programs starting X servers at the same time
# never share one. (xvfb-run -a guesses a number from the lock files before its
# server starts; two guesses at once can meet, and the loser's command then
# reaches the winner's server, which refuses it.) The server listens on its
# local socket only and takes a cookie of its own, given to the command through
# XAUTHORITY. It never resets: a server resets when its last client leaves, and
# closes then a connection still being set up, so a program starting slowly
# on a busy machine lost its server each time a test's xdotool came and went
# meanwhile. It logs every connection, shown where the command fails. The
# command's exit status is the script's.
set -u

server_args="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ]; then
  server_args=${2:-}
  shift 2 || shift $#
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 [-s \"server arguments\"] command [arguments...]" >&2
  exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX") || exit 1
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# One cookie for whichever display the server picks: the entry names no display.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
if ! echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $cookie" |
    xauth -q -f "$dir/auth" nmerge - 2>"$dir/xauth.log" || [ ! -s "$dir/auth" ]; then
  echo "with_xvfb: xauth could not write a cookie:" >&2
  cat "$dir/xauth.log" >&2
  exit 1
fi

read -r -a args <<< "$server_args"
Xvfb -displayfd 3 -auth "$dir/auth" -nolisten tcp -noreset -audit 4 "${args[@]}" 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!

# The server writes its display's number once it takes connections. A busy
# machine can take seconds to start it.
number=
for _ in $(seq 600); do
  if read -r number 2>/dev/null < "$dir/display" && [ -n "$number" ]; then
    break
  fi
  number=
  if ! kill -0 "$server" 2>/dev/null; then
    break
  fi
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "with_xvfb: Xvfb did not start:" >&2
  tail -n 5 "$dir/xvfb.log" >&2
  exit 1
fi

export DISPLAY=":$number" XAUTHORITY="$dir/auth"
"$@"
status=$?
# What the server said, where the command failed: a test whose program could
# not reach it shows why the server refused or ended.
if [ "$status" != 0 ] && [ -s "$dir/xvfb.log" ]; then
  echo "with_xvfb: the X server on :$number said (last lines):" >&2
  tail -n 20 "$dir/xvfb.log" >&2
fi
exit "$status"
