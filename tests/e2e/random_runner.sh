#!/usr/bin/env bash
# The random-session runner itself, on a stand-in program with known faults:
# it must report them, and shrink each script to its shortest failing form.
set -u
runner=$(realpath "$1")
fake=$(realpath "$(dirname "$0")/fake_vibe.sh")
source "$(dirname "$0")/e2e_lib.sh" "$fake" "$2"

"${PYTHON:-python3}" "$runner" "$fake" "$data" --sessions=1 --keys=60 --seed=1 --limit=1 > hang.txt
status=$?
[ "$status" -eq 77 ] && { cat hang.txt; exit 77; }
check "a hang fails the run (got $status)" test "$status" -eq 1
check "the hang is counted" has hang.txt "sessions 1, keys 60, hangs 1, reports 0"
check "the hang shrinks to two keys" grep -qx "  <Enter> <Esc>" hang.txt

# Both scripts of 300 keys hold a <Tab>.
"${PYTHON:-python3}" "$runner" "$fake" "$data" --sessions=2 --keys=300 --seed=1 --limit=1 > report.txt
status=$?
check "a sanitizer report fails the run (got $status)" test "$status" -eq 1
check "reports are counted" grep -q "hangs 0, reports 2" report.txt
check "a report shrinks to the one key" test "$(grep -cx "  <Tab>" report.txt)" -eq 2
check "the report line is quoted" has report.txt "heap-buffer-overflow (pretended)"
exit $fail
