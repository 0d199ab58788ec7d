#!/usr/bin/env bash
# A user-defined problem from the menus: order 2, four parameters, matrices
# with +, *, brackets and sqrt; Testing, Select, Eigens and Harmonics with
# their pictures, Write To...; a fresh program reads the file back (Read
# From..., Select, Write To...) and both files give the same batch CSV as a
# hand-written file of the same problem.
set -u
source "$(dirname "$0")/../e2e/e2e_lib.sh"
quit='<Esc> <Esc> <Alt+X> <Right> <Enter>'

# English, Problem menu, Create New...
create='<Esc> <Esc> <Right> <Right> <Enter> c <Enter>
<Enter> 2 <Enter>
<Enter> <Right> <Enter> m1 <Enter> 1.5 <Enter>
<Right> <Enter> m2 <Enter> 0.5 <Enter>
<Right> <Enter> k1 <Enter> 4 <Enter>
<Right> <Enter> k2 <Enter> 2 <Enter> <snap params> <Enter>
<Down> <Enter> m1+m2 <Enter> 0 <Enter> m2*(1+k2) <Enter>
<Down> <Enter> 0.1*sqrt(k1) <Enter> -0.05 <Enter> 0.1*sqrt(k1+m1) <Enter>
<Down> <Enter> k1+(m1*2) <Enter> -k1 <Enter> sqrt(k1*(m2+1)) <Enter> <snap matrices>
<Down> <Down> <Enter> <snap tested> <Enter> <Esc>'
select_write='s <Enter> w <Enter> mine.VAR <Enter> <snap written>'
investigate='<Esc> <Right> <Right> <Enter> r <Enter> <snap eigens> g <Enter> <snap eigens_pic> <Esc>
<Esc> <Right> <Enter> r <Enter> <snap harmonics> g <Enter> <snap harmonics_pic> <Esc>
<Esc> <Left> <Left> <Enter> <Enter> <snap control> <Esc>'

run a "$create
$select_write
$investigate
$quit"
check "create session ends normally" ended_well a $?
check "Testing says the test passed" has a/S-tested.txt "Test passed"
check "the parameter list shows the four parameters" has a/S-params.txt " k2            =    2.00000"
check "the problem file is written" test -s a/mine.VAR
check "the file holds the typed texts" has a/mine.VAR "C(2,2) = sqrt(k1*(m2+1))"
check "the file holds the parameters" has a/mine.VAR "k2 = 2.000000"
check "the user problem is the current one" has a/S-control.txt "Parameters of    < User Defined Problem >."
check "its parameters on the control screen" has a/S-control.txt " k2 :=       2.00000"
check "Eigens picture on the framebuffer" framebuffer a/S-eigens_pic.png
check "Harmonics picture on the framebuffer" framebuffer a/S-harmonics_pic.png
check "no LEX error on the way" bash -c "! grep -q 'LEX' a/S-*.txt"

# A fresh program: Read From..., Select, Write To... another file.
mkdir -p b
cp a/mine.VAR b/mine.VAR
run b '<Esc> <Esc> <Right> <Right> <Enter> r <Enter> mine.VAR <Enter> <snap read>
s <Enter> w <Enter> again.VAR <Enter>
<Esc> <Right> <Right> <Enter> r <Enter> g <Enter> <snap eigens_pic> <Esc>
'"$quit"
check "read session ends normally" ended_well b $?
check "the read variant is written again" test -s b/again.VAR
check "the same variant, apart from its file name" \
  cmp -s <(grep -v 'mine.VAR\|again.VAR' a/mine.VAR) <(grep -v 'mine.VAR\|again.VAR' b/again.VAR)
check "Eigens picture after reading" framebuffer b/S-eigens_pic.png

# Generate .C ..., compile and load it: the module becomes a mechanics
# variant, chosen and run like a built-in one.
mkdir -p c
cp a/mine.VAR c/mine.VAR
run c '<Esc> <Esc> <Right> <Right> <Enter> r <Enter> mine.VAR <Enter>
g <Enter> mine.c <Enter> <Right> <Enter> <snap loaded> <Enter>
m <Enter> <snap mechanics> 5 <Enter> <Esc>
<Esc> <Right> <Right> <Enter> r <Enter> g <Enter> <snap module_pic> <Esc>
<Esc> <Left> <Enter> <Enter> <snap control> <Esc>
'"$quit"
check "generate session ends normally" ended_well c $?
check "the C file is written" has c/mine.c "int   _func_  rhs_NAME (int mode)"
check "the module is loaded into the mechanics table" has c/S-loaded.txt "rhs_NAME is item 5"
check "the mechanics menu lists it" has c/S-mechanics.txt "<User_Variant_Picture> : User Defined Problem"
check "the module's problem is current" has c/S-control.txt "Parameters of    < User Defined Problem >."
check "Eigens picture of the module" framebuffer c/S-module_pic.png
# The faults of a file that cannot be read are named in one box.
mkdir -p e
printf '/* x */\nVibe User Defined RHS Variant\nBig # Problem_Name\n9   # nstsv\n' > e/big.VAR
run e '<Esc> <Esc> <Right> <Right> <Enter> r <Enter> big.VAR <Enter> <snap faults> <Enter>
'"$quit"
check "faulty-file session ends normally" ended_well e $?
check "the faults are counted" has e/S-faults.txt "Total Errors: 2"
check "the order is named" has e/S-faults.txt "Line 4: order 9; the system holds at most 3 coordinates."

# The same problem written by hand.
cat > hand.VAR <<'VAR'
/* File <hand.VAR>. */
Vibe User Defined RHS Variant
User Defined Problem # Problem_Name
2   # nstsv
0   # varparnum
1   # rhsvar
1   # friction
   1.00000  # Fomega
   0.00000  # Fphase
   0.10000  # Fmult
   0.10000  # Tick1
   0.20000  # Tick2
   0.30000  # Tick3
   1.00000 # fample [0]
   0.00000 # fample [1]
m1 = 1.5
m2 = 0.5
k1 = 4
k2 = 2
#EOPars
Matrix <A> Expression:
A(1,1) = m1+m2
A(1,2) = 0
A(2,2) = m2*(1+k2)
Matrix <B> Expression:
B(1,1) = 0.1*sqrt(k1)
B(1,2) = -0.05
B(2,2) = 0.1*sqrt(k1+m1)
Matrix <C> Expression:
C(1,1) = k1+(m1*2)
C(1,2) = -k1
C(2,2) = sqrt(k1*(m2+1))
VAR
for inv in eigens harmonics dynamics; do
  "$vibe" --batch=$inv --variant=a/mine.VAR --out=$inv-a.csv 2> $inv-err.txt
  check "$inv: batch of the created file" test $? -eq 0
  "$vibe" --batch=$inv --variant=b/again.VAR --out=$inv-b.csv
  "$vibe" --batch=$inv --variant=hand.VAR --out=$inv-h.csv
  check "$inv: the file read back gives the same CSV" cmp -s $inv-a.csv $inv-b.csv
  check "$inv: the hand-written file gives the same CSV" cmp -s $inv-a.csv $inv-h.csv
  check "$inv: rows written" test "$(wc -l < $inv-a.csv)" -gt 10
done
exit $fail
