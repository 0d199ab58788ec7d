#!/bin/bash
# The README's batch examples run as printed: status 0, rows written and not
# a word on standard error (a warning there means the example's ranges are
# badly chosen).
# usage: readme_examples.sh VIBE DATA-DIR README
readme=$(realpath "$3")
source "$(dirname "$0")/e2e_lib.sh"
ln -s "$data" data  # the examples name data/... as in the source tree
mapfile -t examples < <(sed -n 's/^    vibe \(--batch=.*\)$/\1/p' "$readme")
check "the README shows batch examples" test "${#examples[@]}" -ge 4
for example in "${examples[@]}"; do
  rm -f out.txt err.txt
  read -ra words <<< "$example"
  timeout 60 "$vibe" "${words[@]}" > out.txt 2> err.txt
  status=$?
  written=$(cat out.txt $(sed -n 's/.*--out=\([^ ]*\).*/\1/p' <<< "$example") 2>/dev/null | wc -l)
  check "vibe $example: status 0 ($status)" test "$status" -eq 0
  check "vibe $example: rows written ($written)" test "$written" -gt 1
  check "vibe $example: nothing on standard error: $(head -c 200 err.txt)" test ! -s err.txt
done
exit $fail
