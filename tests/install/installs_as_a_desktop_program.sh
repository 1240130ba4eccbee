#!/usr/bin/env bash
# Installs the built program into a scratch prefix, as `cmake --install` does
# for a user, and checks that the binary, its desktop entry and its icon land
# where Linux desktops look for them, and that the desktop entry is valid.
#
#   installs_as_a_desktop_program.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log"
  echo "cmake --install failed"
  exit 1
}
rm -f "$prefix.log"

fail() {
  echo "$1"
  exit 1
}
[ -x "$prefix/bin/rodev" ] || fail "no program at bin/rodev"
desktop="$prefix/share/applications/rodev.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/rodev.svg"
[ -f "$desktop" ] || fail "no desktop entry at share/applications/rodev.desktop"
[ -f "$icon" ] || fail "no icon at share/icons/hicolor/scalable/apps/rodev.svg"

# desktop-file-validate prints errors, warnings and hints; an error or a
# warning fails the test.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
if grep -qE ': (error|warning):' <<<"$report"; then fail "desktop-file-validate: $report"; fi

# The entry starts the installed program by name and shows the installed icon.
grep -qx 'Exec=rodev' "$desktop" || fail "the desktop entry does not start rodev"
grep -qx 'Icon=rodev' "$desktop" || fail "the desktop entry does not name the icon rodev"
python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); sys.exit(0 if r.tag.endswith("svg") else 1)' "$icon" ||
  fail "the icon is not an SVG picture"

# Nothing but these three files is installed: no test program, no library.
count=$(find "$prefix" -type f | wc -l)
[ "$count" -eq 3 ] || fail "expected 3 installed files, found $count: $(find "$prefix" -type f)"
echo "installed and valid: bin/rodev, share/applications/rodev.desktop, share/icons/hicolor/scalable/apps/rodev.svg"
