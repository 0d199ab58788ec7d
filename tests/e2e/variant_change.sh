#!/usr/bin/env bash
# Another variant chosen after a run: the old results are gone (Run computes
# again), and a varying parameter chosen among more parameters than the new
# variant has is brought into its list.
set -u
source "$(dirname "$0")/e2e_lib.sh"
# English; Problem -> Mechanic Problems...: the demo, then "Two Pendulums
# with Spring". The bar is left on Problem.
choose='<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>'
# From Eigens back to Problem -> Mechanic Problems... -> " VIBE_DEMO_PROBLEM ".
demo='<Esc> <Left> <Left> <Enter> <Enter> 0 <Enter> <Esc> <Esc>'
quit='<Esc> <Alt+X> <Right> <Enter>'

run r "$choose
<Right> <Right> <Enter> r <Enter> <snap first> <Enter> <snap again> <Enter>
$demo <Right> <Right> <Enter> r <Enter> <snap other> g <Enter> <snap picture> <Esc>
$quit"
check "results session ends normally" ended_well r $?
check "the same problem again: nothing to do" has r/S-again.txt "Nothing to Do!"
check "another variant: Run computes" lacks r/S-other.txt "Nothing to Do!"

# Varying mode on, b22 (the 12th parameter) as the varying parameter, then
# the demo problem with six parameters.
b22='<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down>'
run v "$choose
<Right> <Enter> <Down> <Down> <Enter> <Up> <Up> <Enter> $b22 <Alt+P> <snap b22> <Ctrl+Enter>
<Esc> <Left> <Enter> <Enter> 0 <Enter> <Esc> <Esc>
<Right> <Right> <Enter> r <Enter> <snap confirm> <Right> <Enter> g <Enter> <snap picture> <Esc>
$quit"
check "varying session ends normally" ended_well v $?
check "b22 is the varying parameter" has v/S-b22.txt "Varying Parameter     is < b22>."
check "the demo problem varies its first parameter" has v/S-confirm.txt "Varying parameter is <C1>."
exit $fail
