#!/usr/bin/env bash
# Eight X servers started at once through with_xvfb.sh: each command reaches a
# server of its own on a display no other took, with its cookie, and a client
# without the cookie is refused.
set -u
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb-test.XXXXXX") || exit 1
trap 'rm -rf "$out"' EXIT

probe='xprop -root _XKB_RULES_NAMES >/dev/null && echo "$DISPLAY" &&
       ! XAUTHORITY=/dev/null xprop -root _XKB_RULES_NAMES >/dev/null 2>&1'
pids=()
for i in 1 2 3 4 5 6 7 8; do
  "$here/with_xvfb.sh" -s "-screen 0 320x240x24" bash -c "$probe" > "$out/$i" 2>"$out/$i.err" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "run $((i + 1)) failed:"; cat "$out/$((i + 1))" "$out/$((i + 1)).err"
    failed=1
  fi
done
displays=$(cat "$out"/? | sort)
echo "displays:" $displays
if [ "$(echo "$displays" | sort -u | wc -l)" -ne 8 ]; then
  echo "the eight runs did not each have a display of their own"
  failed=1
fi
exit $failed
