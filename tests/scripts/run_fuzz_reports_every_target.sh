#!/usr/bin/env bash
# Runs scripts/run-fuzz on a scratch build of stand-in fuzz targets, small
# shell programs that answer as libFuzzer does, and checks that the table
# names every target and ends with its count whatever the failed targets'
# logs hold: one that passes, one that fails with a libFuzzer report, one
# killed with a log of none of the report's lines, one whose seeds could not
# be written, and one that leaves an empty log.
#
#   run_fuzz_reports_every_target.sh SOURCE_DIR
set -euo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build="$scratch/build"
mkdir -p "$build/fuzz" "$scratch/bin"

# make_target NAME BODY: a stand-in that writes one seed when asked, as the
# real targets do, and otherwise runs BODY.
make_target() {
  cat >"$scratch/bin/$1" <<SCRIPT
#!/usr/bin/env bash
if [ -n "\${RODEV_FUZZ_WRITE_SEEDS:-}" ]; then
  mkdir -p "\$RODEV_FUZZ_WRITE_SEEDS" && echo seed >"\$RODEV_FUZZ_WRITE_SEEDS/one"
  exit 0
fi
$2
SCRIPT
  chmod +x "$scratch/bin/$1"
  echo "$scratch/bin/$1" >>"$build/fuzz/fuzz-targets.txt"
}

make_target fake_passes 'echo "stat::number_of_executed_units: 3000"; echo "Done 3000 runs in 2 second(s)"'
make_target fake_reports 'echo "INFO: Seed: 1"
echo "==1==ERROR: AddressSanitizer: heap-buffer-overflow"
echo "SUMMARY: AddressSanitizer: heap-buffer-overflow"
touch "${0%/*}/../build/fuzz/runs/fake_reports/crashes/crash-1"
exit 1'
make_target fake_killed 'echo "INFO: Seed: 2"; echo "#4096 pulse cov: 12"; echo "the last line of the log"; exit 137'
make_target fake_empty 'exit 3'
# A target that fails before it has a seed.
cat >"$scratch/bin/fake_no_seeds" <<'SCRIPT'
#!/usr/bin/env bash
echo "could not open the seed folder: no space left"
exit 2
SCRIPT
chmod +x "$scratch/bin/fake_no_seeds"
echo "$scratch/bin/fake_no_seeds" >>"$build/fuzz/fuzz-targets.txt"

status=0
out=$(RODEV_FUZZ_BUILD="$build" "$src/scripts/run-fuzz" 1 2>&1) || status=$?
echo "$out"

fail() {
  echo "FAILED: $1"
  exit 1
}
[ $status -ne 0 ] || fail "run-fuzz passed with failed targets"
grep -qx 'fuzz: 1 passed, 4 failed, 3000 inputs in all' <<<"$out" || fail "no count line"
grep -qE '^  fake_passes +3000 +2 +1500 ' <<<"$out" || fail "the passing target's row"
for t in fake_reports fake_killed fake_empty fake_no_seeds; do
  grep -qE "^  $t .* FAILED \(exit [0-9]+\), log: " <<<"$out" || fail "no row for $t"
done
# What each failed log has is shown under its row: the report's lines where
# there are some, else the end of the log.
grep -qx '      ==1==ERROR: AddressSanitizer: heap-buffer-overflow' <<<"$out" || fail "fake_reports' report"
grep -q 'INFO: Seed: 1' <<<"$out" && fail "fake_reports shows more than its report"
grep -qE '^  fake_reports .* 1 FAILED' <<<"$out" || fail "fake_reports' finding"
grep -qx '      the last line of the log' <<<"$out" || fail "fake_killed's log end"
grep -qx '      (the log is empty)' <<<"$out" || fail "fake_empty's empty log"
grep -qx '      could not open the seed folder: no space left' <<<"$out" || fail "fake_no_seeds' log"
echo "run-fuzz reported every target"
