#!/usr/bin/env bash
# Saving in the running program onto an existing file or a full disk: a
# demo recording asks before it replaces a file, Cancel and a failed write
# keep the old one, and a failed recording says so instead of "End of demo
# session recording."; a PLOT file that cannot be completed says so and
# keeps the old one.
set -u
source "$(dirname "$0")/e2e_lib.sh"
quit='<Esc> <Esc> <Alt+X> <Right> <Enter>'
# English, then System -> ! DEMO -> Write: the file name.
write() { echo "<Esc> <Esc> <Alt+S> <Enter> <Enter> <Down> <Enter> $1 <Enter>"; }
session='<Right> <Right> <Left>'
old='# an old demo file'

mkdir -p no cancel yes
for d in no cancel yes; do echo "$old" > $d/old.dem; done
run no "$(write old.dem) <snap ask> <Enter> $quit"
check "existing file: the program asks" has no/S-ask.txt "File <old.dem> exists. Replace it?"
check "existing file, No: the session ends normally" ended_well no $?
check "existing file, No: the old file kept" test "$(cat no/old.dem 2> /dev/null)" = "$old"
run cancel "$(write old.dem) <Right> <Enter> <snap info> <Enter> $quit"
check "existing file, Yes then Cancel: the session ends normally" ended_well cancel $?
check "existing file, Cancel: the recorder's window showed" has cancel/S-info.txt "Go on writing"
check "existing file, Cancel: the old file kept" test "$(cat cancel/old.dem 2> /dev/null)" = "$old"
check "existing file, Cancel: no hidden file left" test -z "$(ls -A cancel | grep '^\.')"
run yes "$(write old.dem) <Right> <Enter> <Right> <Enter> $session <shift LCA> <Space> <shift none> <snap done> <Enter> $quit"
check "existing file, Yes: the session ends normally" ended_well yes $?
check "existing file, Yes: the recording replaced it" test "$(tail -1 yes/old.dem)" = "# EOF <old.dem>"
check "existing file, Yes: the end is said" has yes/S-done.txt "End of demo session recording."

# A disk that fills up: a small file system of our own, full but for the
# old file. The recording fails and says so.
mkdir -p full/disk
if mount -t tmpfs -o size=16k tmpfs full/disk 2> /dev/null; then
  trap 'umount "$work/full/disk" 2> /dev/null; rm -rf "$work"' EXIT
  echo "$old" > full/disk/old.dem
  echo "$old" > full/disk/old.plo
  dd if=/dev/zero of=full/disk/filler bs=1k 2> /dev/null
  many=$(for _ in $(seq 100); do printf '<Right> <Left> '; done)
  run full "$(write disk/old.dem) <Right> <Enter> <Right> <Enter> $many <shift LCA> <Space> <shift none> <snap done> <Enter> $quit"
  check "full disk: the session ends normally" ended_well full $?
  check "full disk: no error watch" lacks full/S-done.txt "LOSE Control"
  check "full disk: the failure is said" has full/S-done.txt "Recording not written (disk full?); the old file is kept."
  check "full disk: not the message of success" lacks full/S-done.txt "End of demo session recording."
  check "full disk: the old file kept" test "$(cat full/disk/old.dem 2> /dev/null)" = "$old"
  check "full disk: no hidden file left" test -z "$(ls -A full/disk | grep '^\.')"
  # Graphics -> Save (PLOT Format) of a Harmonics picture onto the full disk.
  choose='<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>'
  run full "$choose <Right> <Right> <Right> <Enter> r <Enter> <Esc> <Right> <Right> <Enter>
s <Enter> disk/old.plo <Enter> <snap said> <Enter> $quit"
  check "PLOT onto a full disk: the session ends normally" ended_well full $?
  check "PLOT onto a full disk: the failure is said" has full/S-said.txt "The file is not written; an old one is kept."
  check "PLOT onto a full disk: the old file kept" test "$(cat full/disk/old.plo 2> /dev/null)" = "$old"
  check "PLOT onto a full disk: no hidden file left" test -z "$(ls -A full/disk | grep '^\.')"
else
  echo "skipped - cannot mount a small file system here (full disk)"
fi
exit $fail
