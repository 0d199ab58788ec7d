#!/usr/bin/env bash
# The parameter screens in the running program, driven headless: the layout
# of "Two Pendulums with Spring", a value kept over a change of variant while
# friction and Fomega come back, the Edit ERROR window for M1 = 0, and Alt+V.
set -u
source "$(dirname "$0")/../e2e/e2e_lib.sh"
row_has() { sed -n "$2p" "$1" | grep -qF -- "$3"; }  # line n (1-based) of a snapshot
row_lacks() { ! row_has "$@"; }
row_count() { test "$(sed -n "$2p" "$1" | grep -oF -- "$3" | wc -l)" -eq "$4"; }

# English; Control -> Parameters...; type 7 into L2 and save; friction off;
# Fomega 3 on the Harmonics screen; choose the demo variant and the second
# again; look at the screens.
cat > keep.keys <<'KEYS'
<Esc> <Esc> <Right> <Right> <Right> <Enter> <Enter> <snap layout>
<Down> <Down> <Down> <Down> 7 <Ctrl+Enter> <Down> <Enter> <snap off>
<Right> <Right> <Enter> <Down> <Down> <Down> 3 <Ctrl+Enter>
<Left> <Left> <Left> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>
<Right> <Enter> <snap control> <Enter> <snap params> <Esc>
<Right> <Right> <Enter> <snap harm> <Esc>
<Alt+X> <Right> <Enter>
KEYS
"$vibe" --backend=headless --data="$data" --keys=keep.keys --snap=K > out.txt 2> err.txt
check "keep script ends normally" test $? -eq 0
check "title names the variant" has K-layout.txt " Parameters of    < Two Pendulums with Spring >."
check "first column, first row" row_has K-layout.txt 4 " M1  :=       0.10000 "
check "first column, tenth row" row_has K-layout.txt 13 " b11 :=       0.02000"
check "second column, first row" row_has K-layout.txt 4 " b12 :=       0.01000"
check "second column, second row" row_has K-layout.txt 5 " b22 :=       0.02000"
check "second column ends there" row_count K-layout.txt 6 ":=" 1
check "argument line" has K-layout.txt "EigenProblem Argument is < S1 >. (Alt-V)"
check "screen hint after Alt+A" has K-layout.txt "Esc-Cancel; Ctrl+Ret-Save; Down,Up,Enter-Move; Alt+V; Alt+P;"
check "friction switched off" has K-off.txt "Friction      OFF "
check "friction back with the variant" has K-control.txt "Friction      ON  "
check "typed value kept" has K-params.txt " L2  :=       7.00000"
check "Fomega back with the variant" has K-harm.txt "Fomega =                1.00000"

# M1 = 0: the Edit ERROR window with rows 1 and 3, then the screen again
# with the 0; 0.1 is accepted; Alt+V on b22 (index 11) changes the argument.
cat > error.keys <<'KEYS'
<Esc> <Esc> <Right> <Right> <Right> <Enter> <Enter> 0 <Ctrl+Enter> <snap error> <Enter> <snap again>
<Ctrl+Enter> <Enter> . 1 <Ctrl+Enter> <Enter>
<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Alt+V> <snap altv>
<Ctrl+Enter> <Alt+X> <Right> <Enter>
KEYS
"$vibe" --backend=headless --data="$data" --keys=error.keys --snap=E > out.txt 2> err.txt
check "error script ends normally" test $? -eq 0
check "Edit ERROR title" has E-error.txt " * Edit ERROR * "
check "row 1: A singular" row_has E-error.txt 8 "Matrix  <A>  is  Singular."
check "row 2 empty" row_lacks E-error.txt 9 "Matrix"
check "row 3: A singular" row_has E-error.txt 10 "Matrix  <A>  is  Singular."
check "the screen again, with the 0" has E-again.txt " M1  :=       0.00000"
check "Alt+V: argument b22" has E-altv.txt "EigenProblem Argument is < b22>. (Alt-V)"
check "Alt+V: Eigens column" row_has E-altv.txt 18 " b22           _FOMEGA_"
exit $fail
