#!/usr/bin/env bash
# The resonance report of Harmonics and the exact solution of Dynamics in the
# running program: the Resonances listing of Problem No. 6 over the default
# range (no eigen frequency in it) and over 0.2..1.5, the note in the
# picture's status line, and E in a Dynamics picture, in both languages.
# The pictures' texts are read from the SVG that F2 writes in a pause.
set -u
source "$(dirname "$0")/e2e_lib.sh"
texts() { grep -o '<text[^>]*>[^<]*</text>' "$1" | sed 's/<[^>]*>//g'; }
svg_has() { texts "$1" | grep -qF -- "$2"; }
quit='<Esc> <Alt+X> <Right> <Enter>'

# English (the second pass); Problem -> Electric Circuits -> Problem No. 6;
# Harmonic: Run, Resonances, Graphics (F2 in the final pause); then the range
# 0.2..1.5, Run and Resonances again.
run h '<Esc> <Esc> <Right> <Right> <Enter> <Down> <Enter> <Down> <Enter> <Esc> <Esc>
<Right> <Right> <Right> <Enter> r <Enter> n <Enter> <snap flat> <Enter>
g <Enter> <wait 500> <F2> <wait 300> <Esc>
<Up> <Up> <Up> <Enter> 0.2 <Enter> 1.5 <Enter> <Ctrl+Enter>
r <Enter> n <Enter> <snap peaks> <Enter>
g <Enter> <wait 500> <F2> <wait 300> <Esc>
'"$quit"
check "harmonics session ends normally" test ! -s h/err.txt
check "1..9: no peak for any coordinate" test "$(grep -c 'no peak in the range' h/S-flat.txt)" -eq 3
check "1..9: the listing names the eigen frequencies" \
  has h/S-flat.txt "No eigen frequency in 1..9; they are: 0.3434 0.6507"
check "1..9: the picture's status line says so" svg_has h/vibe-001.svg "No eigen freq. in 1..9: 0.3434 0.6507"
check "0.2..1.5: a peak of X[1] at 0.3438 near 0.3434" has h/S-peaks.txt "X[1]   1   0.343756"
check "0.2..1.5: a peak of X[1] at 0.6518 near 0.6507" has h/S-peaks.txt "X[1]   1   0.651850"
check "0.2..1.5: the peaks have their bandwidth and Q" has h/S-peaks.txt "1.3562e-02      25.3"
check "0.2..1.5: no note in the listing" bash -c "! grep -q 'No eigen' h/S-peaks.txt"
check "0.2..1.5: the usual final message" svg_has h/vibe-002.svg "* FINAL PAUSE *"

# Russian (the first pass): the Harmonics menu item and the listing.
run r '<Right> <Right> <Right> <Up> <snap menu> <Enter> <snap list> <Enter> '"$quit"
check "Russian: the Harmonics menu has Резонансы" has r/S-menu.txt "Резонансы"
check "Russian: without a run the listing asks for one" has r/S-list.txt "Сначала расчет по диапазону частот."

# Dynamics of the demo problem: E in the final pause draws the exact
# solution dotted and lists the errors.
run d '<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Esc> <Esc>
<Right> <Right> <Right> <Right> <Enter> r <Enter> g <Enter> <wait 500> <F2> <wait 300>
e <wait 500> <F2> <wait 300> <Esc> '"$quit"
check "dynamics session ends normally" test ! -s d/err.txt
check "the status line names the key" svg_has d/vibe-001.svg "E-Exact"
check "before E: no exact (dotted) curves" bash -c "! grep -q 'dasharray=\"2 2\"' d/vibe-001.svg"
check "after E: dotted curves" grep -q 'dasharray="2 2"' d/vibe-002.svg
check "after E: the error column" svg_has d/vibe-002.svg "Exact: error/ampl."
check "after E: the error of X[1]" bash -c "grep -o '<text[^>]*>[^<]*</text>' d/vibe-002.svg | grep -qE ' X\[1\] +[0-9.]+e[-+][0-9]+'"
check "after E: the status line says what is dotted" svg_has d/vibe-002.svg "Dotted: exact"
exit $fail
