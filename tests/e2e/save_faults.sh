#!/usr/bin/env bash
# Batch runs meeting faults: a variant the matrix test rejects, outside files
# that are pipes or devices, writes onto a full device, a full and a
# read-only file system, and an ending signal in the middle of a write.
# Every one ends with status 2 and a message, keeps the old file, leaves no
# hidden temporary file and asks nothing. Parts that cannot run here (no
# /dev/full, no mount) say "skipped".
set -u
source "$(dirname "$0")/e2e_lib.sh"
limit() { timeout 20 "$@"; }
hidden_left() { ls -A "$1" | grep -q '^\.'; }

# A one-coordinate variant with no mass: the matrix test's message, no crash.
cat > zero.VAR <<'VAR'
/* File <zero.VAR>. */
Vibe User Defined RHS Variant
Zero mass # Problem_Name
1   # nstsv
1   # varparnum
1   # rhsvar
1   # friction
   1.00000  # Fomega
   0.00000  # Fphase
   0.10000  # Fmult
   0.10000  # Tick1
   0.20000  # Tick2
   0.30000  # Tick3
   1.00000 # fample [0]
m = 0.000000
k = 2.000000
#EOPars
Matrix <A> Expression:
A(1,1) = m
Matrix <B> Expression:
B(1,1) = 0.1
Matrix <C> Expression:
C(1,1) = k
VAR
for inv in eigens harmonics dynamics; do
  limit "$vibe" --batch=$inv --variant=zero.VAR > out.txt 2> err.txt
  status=$?
  check "zero mass, $inv: status 2 (got $status)" test $status -eq 2
  check "zero mass, $inv: the matrix test's message" has err.txt "the matrix test rejects the variant"
done

# Outside files that are not regular files: refused at once.
mkfifo fifo.VAR
limit "$vibe" --batch=eigens --variant=fifo.VAR > out.txt 2> err.txt
status=$?
check "variant on a pipe: status 2 at once (got $status)" test $status -eq 2
check "variant on a pipe: a message" has err.txt "cannot open"
ln -s /dev/zero z.plo
for format in svg png; do
  limit "$vibe" --plot-to=$format --out=z.$format z.plo > out.txt 2> err.txt
  status=$?
  check "plot of /dev/zero as $format: status 2 at once (got $status)" test $status -eq 2
  check "plot of /dev/zero as $format: nothing written" test ! -e z.$format
done
printf 'SP 1\nPA 0 0\nPD 100 100\n' > pic.plo

# A full device: every writer says so. A node of our own where we may make
# one (a writer that deletes what it failed to write then takes only that).
dev_full=/dev/full
mknod -m 666 devfull c 1 7 2> /dev/null && dev_full=$work/devfull
if [ -c "$dev_full" ]; then
  for inv in eigens harmonics dynamics resonances; do
    limit "$vibe" --batch=$inv --variant=mech:1 --out=$dev_full > out.txt 2> err.txt
    status=$?
    check "$inv --out=$dev_full: status 2 (got $status)" test $status -eq 2
    check "$inv --out=$dev_full: a message" has err.txt "cannot write '$dev_full'"
    limit "$vibe" --batch=$inv --variant=mech:1 > $dev_full 2> err.txt
    status=$?
    check "$inv > /dev/full: status 2 (got $status)" test $status -eq 2
    check "$inv > /dev/full: a message" has err.txt "cannot write 'standard output'"
  done
  limit "$vibe" --batch=dynamics --variant=mech:1 --range=0:100:20000 --out=$dev_full 2> err.txt
  check "long dynamics --out=$dev_full: status 2" test $? -eq 2
  limit "$vibe" --batch=dynamics --variant=mech:1 --format=npy --out=$dev_full 2> err.txt
  check "npy --out=$dev_full: status 2" test $? -eq 2
  for format in svg png; do
    limit "$vibe" --plot-to=$format --out=$dev_full pic.plo > out.txt 2> err.txt
    check "plot as $format onto /dev/full: status 2" test $? -eq 2
  done
else
  echo "skipped - /dev/full is not a character device here"
fi

# A full and a read-only file system of our own.
full=$work/full ro=$work/ro
mkdir -p "$full" "$ro"
if mount -t tmpfs -o size=256k tmpfs "$full" 2> /dev/null; then
  trap 'umount "$full" 2> /dev/null; umount "$ro" 2> /dev/null; rm -rf "$work"' EXIT
  for f in old.csv old.npy old.svg old.png; do echo "old $f" > "$full/$f"; done
  dd if=/dev/zero of="$full/filler" bs=4k 2> /dev/null
  limit "$vibe" --batch=dynamics --variant=mech:1 --range=0:50:5000 --out="$full/old.csv" 2> err.txt
  check "csv onto a full disk: status 2" test $? -eq 2
  check "csv onto a full disk: the old file kept" test "$(cat "$full/old.csv")" = "old old.csv"
  limit "$vibe" --batch=dynamics --variant=mech:1 --range=0:50:5000 --format=npy --out="$full/old.npy" 2> err.txt
  check "npy onto a full disk: status 2" test $? -eq 2
  check "npy onto a full disk: the old file kept" test "$(cat "$full/old.npy")" = "old old.npy"
  for format in svg png; do
    limit "$vibe" --plot-to=$format --out="$full/old.$format" pic.plo > out.txt 2> err.txt
    check "plot as $format onto a full disk: status 2" test $? -eq 2
    check "plot as $format onto a full disk: the old file kept" \
      test "$(cat "$full/old.$format")" = "old old.$format"
    limit "$vibe" --batch=harmonics --picture="$full/old.$format" > out.txt 2> err.txt
    check "picture as $format onto a full disk: status 2" test $? -eq 2
    check "picture as $format onto a full disk: the old file kept" \
      test "$(cat "$full/old.$format")" = "old old.$format"
  done
  check "full disk: no hidden file left" eval '! hidden_left "$full"'
else
  echo "skipped - cannot mount a small file system here (full disk cases)"
fi
if mount -t tmpfs -o size=64k tmpfs "$ro" 2> /dev/null; then
  trap 'umount "$full" 2> /dev/null; umount "$ro" 2> /dev/null; rm -rf "$work"' EXIT
  echo old > "$ro/old.png"
  mount -o remount,ro "$ro"
  for target in "$ro/old.png" "$ro/new.svg"; do
    limit "$vibe" --batch=harmonics --picture="$target" > out.txt 2> err.txt
    status=$?
    check "picture in a read-only file system ($target): status 2 (got $status)" test $status -eq 2
    check "picture in a read-only file system: a message" has err.txt "cannot write '$target'"
    check "picture in a read-only file system: no question" lacks out.txt "Abort"
  done
  limit "$vibe" --batch=eigens --out="$ro/e.csv" > out.txt 2> err.txt
  check "csv in a read-only file system: status 2" test $? -eq 2
  check "csv in a read-only file system: no question" lacks out.txt "Abort"
  check "read-only: the old file kept" test "$(cat "$ro/old.png")" = old
else
  echo "skipped - cannot mount a small file system here (read-only cases)"
fi

# An ending signal in the middle of a long write takes the hidden file away.
# (SIGINT is ignored by a job a script starts in the background.)
for sig in TERM HUP; do
  mkdir -p "sig$sig"
  "$vibe" --batch=dynamics --variant=mech:1 --range=0:10000:10000000 --out="sig$sig/d.csv" \
    2> /dev/null &
  pid=$!
  for _ in $(seq 200); do hidden_left "sig$sig" && break; sleep 0.05; done
  check "SIG$sig: the write was under way" hidden_left "sig$sig"
  kill -$sig $pid
  { wait $pid; } 2> /dev/null
  status=$?
  check "SIG$sig: the run ended by the signal (status $status)" test $status -gt 128
  check "SIG$sig: no hidden file left" eval '! hidden_left "sig$sig"'
  check "SIG$sig: no target made" test ! -e "sig$sig/d.csv"
done
exit $fail
