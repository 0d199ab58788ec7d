#!/bin/bash
# The batch's .npy output as numpy.load reads it: the structured array has
# the CSV's columns and every value equals the CSV's bit for bit; a sweep
# over threads writes the same file as one thread. Skipped without numpy
# (not a test dependency: test_investigations reads the file byte by byte).
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh" "$@"
py=/usr/bin/python3
if ! "$py" -c 'import numpy' 2> /dev/null; then
  echo "skipped: /usr/bin/python3 has no numpy"
  exit 77
fi
for inv in eigens harmonics dynamics; do
  "$vibe" --batch=$inv --variant=mech:1 --range=1:4:2345 --jobs=1 --out=$inv.csv 2> err.txt
  check "$inv: CSV written" test $? -eq 0
  "$vibe" --batch=$inv --variant=mech:1 --range=1:4:2345 --jobs=1 --format=npy --out=$inv.npy 2> err.txt
  check "$inv: npy written" test $? -eq 0
  "$vibe" --batch=$inv --variant=mech:1 --range=1:4:2345 --jobs=4 --format=npy --out=$inv-4.npy 2> err.txt
  check "$inv: npy over four threads written" test $? -eq 0
  check "$inv: four threads write the bytes of one" cmp -s $inv.npy $inv-4.npy
  check "$inv: numpy.load gives the CSV's columns and values bit for bit" "$py" -c '
import sys, numpy as np
a = np.load(sys.argv[1])
lines = open(sys.argv[2]).read().split("\n")
names = lines[0].split(",")
rows = [l.split(",") for l in lines[1:] if l]
assert list(a.dtype.names) == names, (a.dtype.names, names)
assert a.shape == (len(rows),), a.shape
for c, name in enumerate(names):
    csv = np.array([float(r[c]) for r in rows])
    if c < 2:
        assert (a[name] == csv.astype(np.int64)).all(), name
    else:
        assert (a[name].view(np.uint64) == csv.view(np.uint64)).all(), name
' $inv.npy $inv.csv
done
exit $fail
